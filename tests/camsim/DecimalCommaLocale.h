// Switches the process's C locale to one that writes decimal commas, as the calibrator's Russian
// interface does, for one scope. The DLL shares the C runtime and so the locale.
#pragma once

#include <clocale>
#include <string>

class DecimalCommaLocale {
public:
    DecimalCommaLocale() : m_saved(std::setlocale(LC_NUMERIC, nullptr))
    {
        for (const char* name : {"Russian", "ru-RU", "ru_RU.UTF-8"}) {
            if (std::setlocale(LC_NUMERIC, name) && std::localeconv()->decimal_point[0] == ',') {
                m_active = true;
                return;
            }
        }
        std::setlocale(LC_NUMERIC, m_saved.c_str());
    }
    ~DecimalCommaLocale() { std::setlocale(LC_NUMERIC, m_saved.c_str()); }
    DecimalCommaLocale(const DecimalCommaLocale&) = delete;
    DecimalCommaLocale& operator=(const DecimalCommaLocale&) = delete;

    // False when the system offers no such locale: the test cannot show anything then.
    bool Active() const { return m_active; }

private:
    std::string m_saved;
    bool m_active = false;
};
