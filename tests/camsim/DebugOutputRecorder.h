// Records the strings that this process hands to OutputDebugStringA while the recorder lives: the
// call raises DBG_PRINTEXCEPTION_C with the text, which a vectored handler sees first and passes on.
// One recorder at a time.
#pragma once

#include <string>
#include <vector>

class DebugOutputRecorder {
public:
    DebugOutputRecorder();
    ~DebugOutputRecorder();
    DebugOutputRecorder(const DebugOutputRecorder&) = delete;
    DebugOutputRecorder& operator=(const DebugOutputRecorder&) = delete;

    std::vector<std::string> Lines() const;

private:
    void* m_handler;
};
