#pragma once
// The run log as the operator asked for it: a text file, each '\n' as CR LF.
#include <string>

// Writes text into the file at path, whole or not at all (see WholeFile): false when the file cannot be
// created or finished, and then an older file of that name is left as it was.
bool WriteLogFile(const std::wstring& path, const std::string& text);
