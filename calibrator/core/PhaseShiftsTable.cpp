#include "calibrator/core/PhaseShiftsTable.h"

#include <climits>
#include <cwchar>
#include <fstream>

namespace
{
// Narrow text in the current locale's multibyte encoding; a character it cannot hold becomes '?'.
std::string ToLocaleText(const std::wstring& text)
{
    std::string out;
    char buffer[MB_LEN_MAX];
    std::mbstate_t state = std::mbstate_t();
    for (wchar_t ch : text)
    {
        size_t n = std::wcrtomb(buffer, ch, &state);
        if (n == static_cast<size_t>(-1))
        {
            out += '?';
            state = std::mbstate_t();
        }
        else
            out.append(buffer, n);
    }
    return out;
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

// A second quoted line right after the camera model line is the controller line; the header line
// also starts with a quoted cell but has further cells after it. Leaves the stream as it was otherwise.
bool ReadControllerLine(std::istream& in, std::wstring& controller)
{
    const std::istream::pos_type start = in.tellg();
    int ch = in.get();
    while (ch != EOF && IsBlank(ch))
        ch = in.get();
    std::wstring name;
    bool found = false;
    if (ch == '"')
    {
        for (ch = in.get(); ch != EOF && ch != '"' && ch != '\n' && ch != '\r'; ch = in.get())
            name += static_cast<wchar_t>(static_cast<unsigned char>(ch));
        if (ch == '"')
        {
            ch = in.get();
            while (ch == ' ' || ch == '\t' || ch == '\r')
                ch = in.get();
            found = ch == '\n' || ch == EOF;
        }
    }
    in.clear();
    if (!found)
        in.seekg(start);
    else if (!name.empty())   // an empty name keeps the caller's default, as in the images archive
        controller = name;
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
    out << '"' << ToLocaleText(cameraModel) << "\"\n";
    out << '"' << ToLocaleText(controller) << "\"\n";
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

bool ReadPhaseShiftsTable(const std::wstring& path, std::wstring& cameraModel, std::wstring& controller,
                          std::vector<unsigned>& dacValues, std::vector<std::vector<float>>& series)
{
    // Binary mode: every kind of line end is white space to the reader anyway, and a stray Ctrl+Z byte
    // does not end the file early.
    std::ifstream in(path.c_str(), std::ios::in | std::ios::binary);
    if (!in)
        return false;
    char ch = 0;
    if (!(in >> ch) || ch != '"')
        return false;
    // The camera model name: every character up to the closing quote, white space skipped.
    std::wstring model;
    for (;;)
    {
        if (!(in >> ch))
            return false;
        if (ch == '"')
            break;
        model += static_cast<wchar_t>(static_cast<unsigned char>(ch));
    }
    cameraModel = model;
    ReadControllerLine(in, controller);

    if (NextToken(in).find("\"Voltage") == std::string::npos)
        return false;
    NextToken(in);
    for (std::string token = NextToken(in); token.find("Series") != std::string::npos; token = NextToken(in))
        series.emplace_back();
    for (int i = 0; i < 3; ++i)
        NextToken(in);

    // A read at the end of the input leaves value as it was, so missing trailing cells repeat the last
    // number. A cell that is not a number fails without reaching the end: the rows stop there, and the
    // row it interrupted is dropped so that every series stays as long as the DAC list.
    double value = 0.0;
    in >> value;
    while (!in.eof())
    {
        if (in.fail())
            break;
        const unsigned dac = ToDacValue(value);
        std::vector<float> row;
        row.reserve(series.size());
        bool complete = true;
        for (size_t k = 0; k < series.size() && complete; ++k)
        {
            in >> value;
            complete = !in.fail() || in.eof();
            row.push_back(static_cast<float>(value));
        }
        for (int i = 0; i < 5 && complete; ++i)
        {
            in >> value;
            complete = !in.fail() || in.eof();
        }
        if (!complete)
            break;
        dacValues.push_back(dac);
        for (size_t k = 0; k < series.size(); ++k)
            series[k].push_back(row[k]);
    }
    return true;
}
