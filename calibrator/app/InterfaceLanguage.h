#pragma once
// The interface language: "/VeskPhaseCalibrator/Language", entry "interface", "rus" for Russian.
class wxConfigBase;
class wxLocale;

// Turns an old numeric entry into text (156 becomes "rus"; any other number is removed).
void ConvertNumericLanguageEntry(wxConfigBase* config);
// True when the stored language is Russian.
bool IsRussianInterface(wxConfigBase* config);
// Converts the entry, initialises locale with Russian or English and adds the catalog
// "VeskPhaseCalibrator", looked for beside the program first. Failures leave English texts, silently.
void InitInterfaceLanguage(wxLocale& locale, wxConfigBase* config);
