#pragma once

#include <memory>
#include <sstream>
#include <string>

// A chainable text sink for the run log: each writer of the log ends its own lines
// and decides per line whether it begins with TimeStamp(0).
class ILogWriter
{
public:
    virtual ~ILogWriter() {}
    // With 0: local time as "dd.mm.yy HH:MM:SS" and a blank; otherwise nothing.
    virtual ILogWriter& TimeStamp(int suppress) = 0;
    virtual ILogWriter& WriteDouble(const double& value) = 0;
    virtual ILogWriter& WriteInt(const int& value) = 0;
    virtual ILogWriter& WriteString(const std::string& text) = 0;
    // Lower-case hex without prefix; decimal again afterwards.
    virtual ILogWriter& WriteHex(const int& value) = 0;
};

// Keeps the log in memory; the caller decides where the text goes.
class OLogWriter : public ILogWriter
{
public:
    OLogWriter();
    ~OLogWriter() override;
    // The writer owns its text stream; a copy would have to share it.
    OLogWriter(const OLogWriter&) = delete;
    OLogWriter& operator=(const OLogWriter&) = delete;
    ILogWriter& TimeStamp(int suppress) override;
    ILogWriter& WriteDouble(const double& value) override;
    ILogWriter& WriteInt(const int& value) override;
    ILogWriter& WriteString(const std::string& text) override;
    ILogWriter& WriteHex(const int& value) override;

    std::string GetText() const;

private:
    std::unique_ptr<std::ostringstream> m_stream;
};
