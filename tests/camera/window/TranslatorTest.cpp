#include "camera/window/Translator.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Switches the shown language for one test and puts it back.
class LanguageScope
{
public:
    explicit LanguageScope(int language) : m_saved(OTranslator::GetInstance().GetLanguage())
    {
        OTranslator::GetInstance().SetLanguage(language);
    }
    ~LanguageScope() { OTranslator::GetInstance().SetLanguage(m_saved); }

private:
    int m_saved;
};

} // namespace

TEST(Translator, UnknownTextComesBackAsTheSamePointerInBothLanguages)
{
    for (int language : {0, 1})
    {
        LanguageScope scope(language);
        static const char text[] = "No such text in any table";
        EXPECT_EQ(text, OTranslator::GetInstance().Translate(text));
        // The key is stored now, with an empty value: a second lookup still gives the caller's text.
        static const char copy[] = "No such text in any table";
        EXPECT_EQ(copy, OTranslator::GetInstance().Translate(copy));
        static const char empty[] = "";
        EXPECT_EQ(empty, OTranslator::GetInstance().Translate(empty));
    }
}

TEST(Translator, EnglishAndRussianValues)
{
    struct Case
    {
        int language;
        const char* key;
        const char* value;
    } cases[] = {
        {0, "Preset", "Preset "},
        {0, "Bits", "Bits"},
        {0, "Fit Image To Window", "Fit Image To Window"},
        {1, "Preset", "\xD0\xE5\xE6\xE8\xEC"},
        {1, "Default", "\xD1\xF2\xE0\xED\xE4\xE0\xF0\xF2\xED\xFB\xE9"},
        {1, "R", "\xCA"},
        {1, "W", "\xD8"},
        {1, "X", "X"},
        {1, "Bits", "\xC1\xE8\xF2\xFB"},
        // The menu item that starts the stream reads "start", like the tool tip.
        {1, "Start video stream", "\xC7\xE0\xEF\xF3\xF1\xF2\xE8\xF2\xFC \xE2\xE8\xE4\xE5\xEE\xEF\xEE\xF2\xEE\xEA"},
        {1, "Stop stream", "\xCE\xF1\xF2\xE0\xED\xEE\xE2\xE8\xF2\xFC \xE2\xE8\xE4\xE5\xEE\xEF\xEE\xF2\xEE\xEA"},
        {1, "About...", "\xCE \xEF\xF0\xEE\xE3\xF0\xE0\xEC\xEC\xE5..."},
    };
    for (const Case& c : cases)
    {
        LanguageScope scope(c.language);
        EXPECT_STREQ(c.value, OTranslator::GetInstance().Translate(c.key)) << c.key << " in language " << c.language;
    }
    LanguageScope russian(1);
    // Both spellings of the fit command share one Russian text.
    EXPECT_STREQ(OTranslator::GetInstance().Translate("Fit image to window"),
                 OTranslator::GetInstance().Translate("Fit Image To Window"));
}

TEST(Translator, StoredValuesStayAtTheirAddress)
{
    LanguageScope scope(1);
    const char* first = OTranslator::GetInstance().Translate("Camera");
    for (int i = 0; i < 100; ++i)
        OTranslator::GetInstance().Translate(("filler " + std::to_string(i)).c_str());
    EXPECT_EQ(first, OTranslator::GetInstance().Translate("Camera"));
    EXPECT_STRNE("Camera", first);
}
