#pragma once
// English/Russian texts of the camera window family; every shown text goes through Translate.
#include <map>
#include <string>

class OTranslator
{
public:
    static OTranslator& GetInstance();

    // Text of the current language; a text without a stored value comes back as the same pointer.
    const char* Translate(const char* text);

    // 0 English, 1 Russian: the language in use since start-up.
    int GetLanguage() const { return m_language; }
    void SetLanguage(int language) { m_language = language; }
    // Language stored at shut-down; the Language menu changes only this one.
    int GetSavedLanguage() const { return m_savedLanguage; }
    void SetSavedLanguage(int language) { m_savedLanguage = language; }

private:
    OTranslator();
    OTranslator(const OTranslator&) = delete;
    OTranslator& operator=(const OTranslator&) = delete;
    void FillTables();

    int m_language;
    int m_savedLanguage;
    std::map<std::string, std::string> m_tables[2];
};
