/*
 * Checks how the interface language is chosen from the "interface" entry in the global wx config.
 * The first test writes text, a number or nothing, runs ConvertNumericLanguageEntry, and then
 * checks IsRussianInterface and the entry left behind. Only the exact text "rus" and the number
 * 156 count as Russian, and 156 is rewritten as "rus". The second test starts the interface from a
 * stored 156 and expects the setup and main dialogs to show Russian titles. With the entry
 * deleted, a new setup dialog shows English again.
 */
#include <gtest/gtest.h>

#include <wx/config.h>
#include <wx/intl.h>

#include "calibrator/app/DelayTimeSetupDlg.h"
#include "calibrator/app/InterfaceLanguage.h"
#include "calibrator/app/VeskPhaseCalibratorMainDlg.h"
#include "tests/calibrator/app/AppTestSupport.h"

namespace
{
const wxChar* const kGroup = wxT("/VeskPhaseCalibrator/Language");

// Sets the path again on every call, so that reads after the calls under test land in the language
// group whatever path those calls left current.
wxConfigBase* LanguageGroup()
{
    wxConfigBase* config = wxConfigBase::Get();
    config->SetPath(kGroup);
    return config;
}
}

TEST(InterfaceLanguage, StoredEntryChoosesRussianOnlyForRus)
{
    enum Stored { None, Text, Number };
    const struct
    {
        Stored kind;
        const wchar_t* text;
        long number;
        bool russian;
        Stored kindAfter;   // the entry left behind: absent, or text (the same or "rus")
    } cases[] = {
        {None, L"", 0, false, None},         {Text, L"rus", 0, true, Text},     {Text, L"RUS", 0, false, Text},
        {Text, L"ru", 0, false, Text},       {Text, L"russian", 0, false, Text}, {Text, L"", 0, false, Text},
        {Number, L"", 156, true, Text},      {Number, L"", 56, false, None},    {Number, L"", 7, false, None},
    };
    for (const auto& c : cases)
    {
        wxConfigBase* config = LanguageGroup();
        // Clears the entry so one case's value never carries into the next; false keeps the group
        // even when it becomes empty.
        config->DeleteEntry(wxT("interface"), false);
        if (c.kind == Text)
            config->Write(wxT("interface"), wxString(c.text));
        else if (c.kind == Number)
            config->Write(wxT("interface"), c.number);

        // Runs before the read, as at startup: 156 is expected to become "rus", while 56 and 7
        // leave no entry at all.
        ConvertNumericLanguageEntry(config);
        EXPECT_EQ(c.russian, IsRussianInterface(config)) << "case " << (&c - cases);
        config = LanguageGroup();
        EXPECT_EQ(c.kindAfter != None, config->HasEntry(wxT("interface"))) << "case " << (&c - cases);
        if (c.kindAfter == Text)
        {
            EXPECT_EQ(wxConfigBase::Type_String, config->GetEntryType(wxT("interface")));
            // Text entries are expected to stay exactly as written, so "RUS" stays but is not
            // Russian.
            EXPECT_EQ(c.kind == Number ? wxString(wxT("rus")) : wxString(c.text), config->Read(wxT("interface")));
        }
    }
    LanguageGroup()->DeleteEntry(wxT("interface"), false);
}

TEST(InterfaceLanguage, RussianStartTranslatesTheTitles)
{
    // Stored as a long, so the start has to convert it; the check below expects it rewritten as
    // "rus".
    LanguageGroup()->Write(wxT("interface"), 156L);
    {
        // The locale lives only in this block; once it is gone and the entry is deleted, the setup
        // title is expected back in English.
        wxLocale locale;
        InitInterfaceLanguage(locale, wxConfigBase::Get());
        EXPECT_EQ(wxT("rus"), LanguageGroup()->Read(wxT("interface")));

        DelayTimeSetupDlg setup(nullptr, true);
        EXPECT_EQ(wxString(L"Инициализация"), setup.GetTitle());
        VeskPhaseCalibratorMainDlg* dialog = CreateMainDialog();
        EXPECT_EQ(wxString(L"Калибратор фазовращателя Vesk v.3.0.22 beta"), dialog->GetTitle());
        EXPECT_EQ(wxString(L"Выполнить"), dialog->m_executeButton->GetLabel());
        CloseMainDialog(dialog);
    }
    LanguageGroup()->DeleteEntry(wxT("interface"), false);
    DelayTimeSetupDlg english(nullptr, true);
    EXPECT_EQ(wxT("Initialization"), english.GetTitle());
}
