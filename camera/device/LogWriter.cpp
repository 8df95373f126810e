/*
 * Collects log text in an ostringstream the writer owns. Every Write call appends its value and
 * returns the writer, so calls can be chained, and GetText returns all the text so far.
 */
#include "camera/device/LogWriter.h"

#include <ctime>

OLogWriter::OLogWriter() : m_stream(new std::ostringstream) {}

OLogWriter::~OLogWriter() = default;

ILogWriter& OLogWriter::TimeStamp(int suppress)
{
    if (suppress == 0)
    {
        time_t now = time(nullptr);
        char text[32];
        const struct tm* local = localtime(&now);
        // Without a local time, or when the text does not fit, the stamp and its blank are left
        // out.
        if (local && strftime(text, sizeof text, "%d.%m.%y %H:%M:%S", local) > 0)
            *m_stream << text << ' ';
    }
    return *this;
}

ILogWriter& OLogWriter::WriteDouble(const double& value)
{
    *m_stream << value;
    return *this;
}

ILogWriter& OLogWriter::WriteInt(const int& value)
{
    *m_stream << value;
    return *this;
}

ILogWriter& OLogWriter::WriteString(const std::string& text)
{
    *m_stream << text;
    return *this;
}

ILogWriter& OLogWriter::WriteHex(const int& value)
{
    // Through unsigned so that a negative value shows its 32-bit two's complement.
    *m_stream << std::hex << static_cast<unsigned int>(value) << std::dec;
    return *this;
}

std::string OLogWriter::GetText() const
{
    return m_stream->str();
}
