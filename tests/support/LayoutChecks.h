#pragma once
// Checks of a laid-out window as the operator sees it: every text shown whole, no control over another.
// They look at what the controls draw, not at the font metrics alone: Wine draws many texts a few
// pixels wider than their extent.
#include <wx/choice.h>
#include <wx/string.h>
#include <wx/window.h>

// Every static text, check box and radio button below window draws its whole label (none is cut by
// its own control), every report list's column is as wide as its header text with the header's
// margins and all columns lie inside the list, no two sibling controls overlap and every control lies
// inside its parent's client area. Failures name the control's text.
void ExpectTextsShowInFull(wxWindow* window);

// The closed choice draws its selected text whole.
void ExpectChoiceShowsSelection(wxChoice* choice);

// The interface language of the texts that dialogs built from now on show: Russian from the catalog
// "VeskPhaseCalibrator" beside the test program, or English (no translations).
void UseRussianTexts(bool russian);
