#include "calibrator/core/PhaseShiftsTable.h"

#include "calibrator/core/DacSeriesLimit.h"
#include "calibrator/core/WholeFile.h"

#include <cstdint>
#include <cwchar>
#include <fstream>

namespace
{
// Names are written as UTF-8, which holds every name. Tables written before held the locale's multibyte
// text; such a name is seldom valid UTF-8, and plain ASCII reads the same either way.
std::string ToUtf8(const std::wstring& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i)
    {
        uint32_t code = static_cast<uint32_t>(text[i]);
        if (sizeof(wchar_t) == 2 && code >= 0xD800 && code <= 0xDBFF && i + 1 < text.size() &&
            static_cast<uint32_t>(text[i + 1]) >= 0xDC00 && static_cast<uint32_t>(text[i + 1]) <= 0xDFFF)
            code = 0x10000 + ((code - 0xD800) << 10) + (static_cast<uint32_t>(text[++i]) - 0xDC00);
        else if ((code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
            code = 0xFFFD;   // a lone surrogate has no UTF-8 form
        if (code < 0x80)
            out += static_cast<char>(code);
        else if (code < 0x800)
        {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
        else if (code < 0x10000)
        {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
        else
        {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return out;
}

void AppendCodePoint(std::wstring& out, uint32_t code)
{
    if (sizeof(wchar_t) == 2 && code >= 0x10000)
    {
        code -= 0x10000;
        out += static_cast<wchar_t>(0xD800 + (code >> 10));
        out += static_cast<wchar_t>(0xDC00 + (code & 0x3FF));
    }
    else
        out += static_cast<wchar_t>(code);
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool FromUtf8(const std::string& bytes, std::wstring& out)
{
    out.clear();
    for (size_t i = 0; i < bytes.size();)
    {
        const unsigned char lead = static_cast<unsigned char>(bytes[i]);
        size_t length = 0;
        uint32_t code = 0, minimum = 0;
        if (lead < 0x80)
            length = 1, code = lead;
        else if (lead >= 0xC2 && lead <= 0xDF)
            length = 2, code = lead & 0x1F, minimum = 0x80;
        else if (lead >= 0xE0 && lead <= 0xEF)
            length = 3, code = lead & 0x0F, minimum = 0x800;
        else if (lead >= 0xF0 && lead <= 0xF4)
            length = 4, code = lead & 0x07, minimum = 0x10000;
        else
            return false;
        if (bytes.size() - i < length)
            return false;
        for (size_t k = 1; k < length; ++k)
        {
            const unsigned char next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        AppendCodePoint(out, code);
        i += length;
    }
    return true;
}

// A name of an older table: the current locale's multibyte text, as it was written; a byte the locale
// cannot read stands for the character of the same code.
std::wstring FromLocaleText(const std::string& bytes)
{
    std::wstring out;
    std::mbstate_t state = std::mbstate_t();
    for (size_t i = 0; i < bytes.size();)
    {
        wchar_t ch = 0;
        const size_t n = std::mbrtowc(&ch, bytes.data() + i, bytes.size() - i, &state);
        if (n == 0 || n == static_cast<size_t>(-1) || n == static_cast<size_t>(-2))
        {
            out += static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]));
            state = std::mbstate_t();
            ++i;
        }
        else
        {
            out += ch;
            i += n;
        }
    }
    return out;
}

std::wstring DecodeName(const std::string& bytes)
{
    std::wstring name;
    return FromUtf8(bytes, name) ? name : FromLocaleText(bytes);
}

bool IsBlank(int ch)
{
    return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n' || ch == '\v' || ch == '\f';
}

// The next white-space-separated token, or "" at the end of the input (never the previous token).
std::string NextToken(std::istream& in)
{
    std::string token;
    if (!(in >> token))
        token.clear();
    return token;
}

// The next line that is not blank, without the white space around it; a line ends at CR or LF.
std::string ReadTrimmedLine(std::istream& in)
{
    int ch = in.get();
    while (ch != EOF && IsBlank(ch))
        ch = in.get();
    std::string line;
    for (; ch != EOF && ch != '\n' && ch != '\r'; ch = in.get())
        line += static_cast<char>(ch);
    while (!line.empty() && IsBlank(static_cast<unsigned char>(line.back())))
        line.pop_back();
    return line;
}

// The camera model line: all between its first and its last quote, so that a model name may hold quotes
// (a version 6 archive carries any model text); a line ends at CR or LF. White space inside the quotes is
// not part of the name. False when the line is not quoted at both ends.
bool ReadModelLine(std::istream& in, std::string& model)
{
    const std::string line = ReadTrimmedLine(in);
    if (line.size() < 2 || line.front() != '"' || line.back() != '"')
        return false;
    model.clear();
    for (size_t i = 1; i + 1 < line.size(); ++i)
        if (!IsBlank(static_cast<unsigned char>(line[i])))
            model += line[i];
    in.clear();   // a file of this one line: the header test that follows fails on its own
    return true;
}

// A quoted line right after the camera model line is the controller line when the header follows it;
// otherwise it is the header itself. The name is all between the line's first and last quote, so a
// name may hold quotes; a line ends at CR or LF. Leaves the stream as it was when there is no such line.
bool ReadControllerLine(std::istream& in, std::wstring& controller)
{
    const std::istream::pos_type start = in.tellg();
    const std::string line = ReadTrimmedLine(in);
    bool found = false;
    if (line.size() >= 2 && line.front() == '"' && line.back() == '"')
    {
        in.clear();
        const std::istream::pos_type next = in.tellg();
        found = NextToken(in).find("\"Voltage") != std::string::npos;
        in.clear();
        in.seekg(next);
    }
    in.clear();
    if (!found)
        in.seekg(start);
    else if (line.size() > 2)   // an empty name keeps the caller's default, as in the images archive
        controller = DecodeName(line.substr(1, line.size() - 2));
    return found;
}

unsigned ToDacValue(double value)
{
    // Truncation toward zero, held inside the unsigned 32-bit range (NaN gives 0).
    if (!(value >= 0.0))
        return 0;
    if (value >= 4294967295.0)
        return 4294967295u;
    return static_cast<unsigned>(value);
}
} // namespace

void WritePhaseShiftsTable(std::ostream& out, const std::wstring& cameraModel, const std::wstring& controller,
                           const std::vector<unsigned>& dacValues, const std::vector<std::vector<float>>& series,
                           const std::vector<float>& average, const std::vector<float>& rms,
                           const std::vector<float>& minimum, const std::vector<float>& maximum)
{
    out << '"' << ToUtf8(cameraModel) << "\"\n";
    out << '"' << ToUtf8(controller) << "\"\n";
    out << "\"Voltage index\"\t";
    for (size_t k = 0; k < series.size(); ++k)
        out << "\"Series" << k << "\"\t";
    out << "\"Average\"\t\"RMS\"\t\"Min\"\t\"Max\"\n";
    for (size_t i = 0; i < dacValues.size(); ++i)
    {
        out << dacValues[i] << '\t';
        for (const std::vector<float>& s : series)
            out << s[i] << '\t';
        out << average[i] << '\t' << rms[i] << '\t' << minimum[i] << '\t' << maximum[i] << '\n';
    }
}

bool SavePhaseShiftsTable(const std::wstring& path, const std::wstring& cameraModel, const std::wstring& controller,
                          const std::vector<unsigned>& dacValues, const std::vector<std::vector<float>>& series,
                          const std::vector<float>& average, const std::vector<float>& rms,
                          const std::vector<float>& minimum, const std::vector<float>& maximum)
{
    WholeFile file(path, true);
    if (!file.IsOpen())
        return false;
    WritePhaseShiftsTable(file.Stream(), cameraModel, controller, dacValues, series, average, rms, minimum, maximum);
    return file.Commit();
}

bool ReadPhaseShiftsTable(const std::wstring& path, std::wstring& cameraModel, std::wstring& controller,
                          std::vector<unsigned>& dacValues, std::vector<std::vector<float>>& series)
{
    // Binary mode: every kind of line end is white space to the reader anyway, and a stray Ctrl+Z byte
    // does not end the file early.
    std::ifstream in(path.c_str(), std::ios::in | std::ios::binary);
    if (!in)
        return false;
    std::string model;
    if (!ReadModelLine(in, model))
        return false;
    cameraModel = DecodeName(model);
    ReadControllerLine(in, controller);

    if (NextToken(in).find("\"Voltage") == std::string::npos)
        return false;
    NextToken(in);
    for (std::string token = NextToken(in); token.find("Series") != std::string::npos; token = NextToken(in))
        series.emplace_back();
    for (int i = 0; i < 3; ++i)
        NextToken(in);

    // A read at the end of the input leaves value as it was, so missing trailing cells repeat the last
    // number. A cell that is not a number fails without reaching the end: the rows stop there, and a row
    // it interrupts is dropped so that every series stays as long as the DAC list. A row whose cells have
    // all been read is kept, whatever follows it.
    const auto cellRead = [&in] { return !in.fail() || in.eof(); };
    double value = 0.0;
    in >> value;
    while (!in.eof() && !in.fail())
    {
        const unsigned dac = ToDacValue(value);
        std::vector<float> row;
        row.reserve(series.size());
        bool complete = true;
        for (size_t k = 0; k < series.size() && complete; ++k)
        {
            in >> value;
            complete = cellRead();
            row.push_back(static_cast<float>(value));
        }
        for (int i = 0; i < 4 && complete; ++i)   // average, RMS, minimum, maximum
        {
            in >> value;
            complete = cellRead();
        }
        if (!complete)
            break;
        // No run has more voltage indices; unwrapping alone would take minutes for a million rows.
        if (dacValues.size() == size_t(MaxDacSeriesFrames))
            return false;
        dacValues.push_back(dac);
        for (size_t k = 0; k < series.size(); ++k)
            series[k].push_back(row[k]);
        in >> value;   // the next row's DAC value
    }
    return true;
}
