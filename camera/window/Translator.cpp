#include "camera/window/Translator.h"

namespace {

struct Row
{
    const char* key;
    const char* value;
};

// English keys in insertion order; every value equals its key except "Preset".
const char* const kEnglishKeys[] = {
        "Default",
        "Preset",
        "Video Mode",
        "Brightness",
        "Contrast",
        "Sharpness",
        "White Balance",
        "R",
        "G",
        "B",
        "Frame Exposure",
        "Saturation",
        "Gamma",
        "Shutter",
        "Iris",
        "Focus",
        "Temperature",
        "Zoom",
        "Pan",
        "Tilt",
        "Optical Filter",
        "Manual",
        "Auto",
        "Frame size and position",
        "W",
        "H",
        "X",
        "Y",
        "Center",
        "Stop stream",
        "Start stream",
        "Capture image",
        "Flip image horizontally",
        "Flip image vertically",
        "Fit image to window",
        "Control",
        "Settings",
        "Help",
        "Start video stream",
        "Capture",
        "Capture last video frame",
        "Flip Horizontal",
        "Flip Vertical",
        "Fit Image To Window",
        "Show Central Cross",
        "Language",
        "English",
        "Russian",
        "About...",
        "Load",
        "Save",
        "Camera",
        "Selected language will be applied after restart",
        "Gain",
};

// Russian values in code page 1251, as the ANSI window functions take them.
const Row kRussianRows[] = {
    {"Default", "\xD1\xF2\xE0\xED\xE4\xE0\xF0\xF2\xED\xFB\xE9"}, // Стандартный
    {"Preset", "\xD0\xE5\xE6\xE8\xEC"}, // Режим
    {"Video Mode", "\xD4\xEE\xF0\xEC\xE0\xF2"}, // Формат
    {"Brightness", "\xDF\xF0\xEA\xEE\xF1\xF2\xFC"}, // Яркость
    {"Contrast", "\xCA\xEE\xED\xF2\xF0\xE0\xF1\xF2"}, // Контраст
    {"Sharpness", "\xD0\xE5\xE7\xEA\xEE\xF1\xF2\xFC"}, // Резкость
    {"White Balance", "\xC1\xE0\xEB\xE0\xED\xF1 \xE1\xE5\xEB\xEE\xE3\xEE"}, // Баланс белого
    {"R", "\xCA"}, // К
    {"G", "\xC7"}, // З
    {"B", "\xD1"}, // С
    {"Frame Exposure", "\xCA\xE0\xE4\xF0\xEE\xE2\xEE\xE5 \xED\xE0\xEA\xEE\xEF\xEB\xE5\xED\xE8\xE5"}, // Кадровое накопление
    {"Saturation", "\xCD\xE0\xF1\xFB\xF9\xE5\xED\xED\xEE\xF1\xF2\xFC"}, // Насыщенность
    {"Gamma", "\xC3\xE0\xEC\xEC\xE0"}, // Гамма
    {"Shutter", "\xDD\xEB\xE5\xEA\xF2\xF0\xEE\xED\xED\xFB\xE9 \xE7\xE0\xF2\xE2\xEE\xF0"}, // Электронный затвор
    {"Iris", "\xC4\xE8\xE0\xF4\xF0\xE0\xE3\xEC\xE0"}, // Диафрагма
    {"Focus", "\xD4\xEE\xEA\xF3\xF1"}, // Фокус
    {"Temperature", "\xD2\xE5\xEC\xEF\xE5\xF0\xE0\xF2\xF3\xF0\xE0"}, // Температура
    {"Zoom", "\xCC\xE0\xF1\xF8\xF2\xE0\xE1"}, // Масштаб
    {"Pan", "\xCF\xE0\xED\xEE\xF0\xE0\xEC\xE0"}, // Панорама
    {"Tilt", "\xCD\xE0\xEA\xEB\xEE\xED"}, // Наклон
    {"Optical Filter", "\xCE\xEF\xF2\xE8\xF7\xE5\xF1\xEA\xE8\xE9 \xF4\xE8\xEB\xFC\xF2\xF0"}, // Оптический фильтр
    {"Bits", "\xC1\xE8\xF2\xFB"}, // Биты
    {"Manual", "\xD0\xF3\xF7\xED\xEE\xE9"}, // Ручной
    {"Auto", "\xC0\xE2\xF2\xEE"}, // Авто
    {"Frame size and position", "\xD0\xE0\xE7\xEC\xE5\xF0 \xE8 \xEF\xEE\xEB\xEE\xE6\xE5\xED\xE8\xE5 \xEA\xE0\xE4\xF0\xE0"}, // Размер и положение кадра
    {"W", "\xD8"}, // Ш
    {"H", "\xC2"}, // В
    {"X", "X"}, // X
    {"Y", "Y"}, // Y
    {"Center", "\xCF\xEE \xF6\xE5\xED\xF2\xF0\xF3"}, // По центру
    {"Stop stream", "\xCE\xF1\xF2\xE0\xED\xEE\xE2\xE8\xF2\xFC \xE2\xE8\xE4\xE5\xEE\xEF\xEE\xF2\xEE\xEA"}, // Остановить видеопоток
    {"Start stream", "\xC7\xE0\xEF\xF3\xF1\xF2\xE8\xF2\xFC \xE2\xE8\xE4\xE5\xEE\xEF\xEE\xF2\xEE\xEA"}, // Запустить видеопоток
    {"Capture image", "\xD0\xE5\xE3\xE8\xF1\xF2\xF0\xE0\xF6\xE8\xFF \xEA\xE0\xE4\xF0\xE0"}, // Регистрация кадра
    {"Flip image horizontally", "\xCE\xF2\xF0\xE0\xE7\xE8\xF2\xFC \xE8\xE7\xEE\xE1\xF0\xE0\xE6\xE5\xED\xE8\xE5 \xEF\xEE \xE3\xEE\xF0\xE8\xE7\xEE\xED\xF2\xE0\xEB\xE8"}, // Отразить изображение по горизонтали
    {"Flip image vertically", "\xCE\xF2\xF0\xE0\xE7\xE8\xF2\xFC \xE8\xE7\xEE\xE1\xF0\xE0\xE6\xE5\xED\xE8\xE5 \xEF\xEE \xE2\xE5\xF0\xF2\xE8\xEA\xE0\xEB\xE8"}, // Отразить изображение по вертикали
    {"Fit image to window", "\xCF\xEE\xE4\xE3\xEE\xED\xFF\xF2\xFC \xF0\xE0\xE7\xEC\xE5\xF0 \xEF\xEE \xEE\xEA\xED\xF3"}, // Подгонять размер по окну
    {"Control", "\xD3\xEF\xF0\xE0\xE2\xEB\xE5\xED\xE8\xE5"}, // Управление
    {"Settings", "\xCD\xE0\xF1\xF2\xF0\xEE\xE9\xEA\xE8"}, // Настройки
    {"Help", "\xCF\xEE\xEC\xEE\xF9\xFC"}, // Помощь
    {"Start video stream", "\xC7\xE0\xEF\xF3\xF1\xF2\xE8\xF2\xFC \xE2\xE8\xE4\xE5\xEE\xEF\xEE\xF2\xEE\xEA"}, // Запустить видеопоток
    {"Capture", "\xD0\xE5\xE3\xE8\xF1\xF2\xF0\xE0\xF6\xE8\xFF"}, // Регистрация
    {"Capture last video frame", "\xD0\xE5\xE3\xE8\xF1\xF2\xF0\xE0\xF6\xE8\xFF \xEF\xEE\xF1\xEB\xE5\xE4\xED\xE5\xE3\xEE \xEA\xE0\xE4\xF0\xE0"}, // Регистрация последнего кадра
    {"Flip Horizontal", "\xCE\xF2\xF0\xE0\xE7\xE8\xF2\xFC \xEF\xEE \xE3\xEE\xF0\xE8\xE7\xEE\xED\xF2\xE0\xEB\xE8"}, // Отразить по горизонтали
    {"Flip Vertical", "\xCE\xF2\xF0\xE0\xE7\xE8\xF2\xFC \xEF\xEE \xE2\xE5\xF0\xF2\xE8\xEA\xE0\xEB\xE8"}, // Отразить по вертикали
    {"Fit Image To Window", "\xCF\xEE\xE4\xE3\xEE\xED\xFF\xF2\xFC \xF0\xE0\xE7\xEC\xE5\xF0 \xEF\xEE \xEE\xEA\xED\xF3"}, // Подгонять размер по окну
    {"Show Central Cross", "\xCF\xEE\xEA\xE0\xE7\xFB\xE2\xE0\xF2\xFC \xF6\xE5\xED\xF2\xF0\xE0\xEB\xFC\xED\xFB\xE9 \xEA\xF0\xE5\xF1\xF2"}, // Показывать центральный крест
    {"Language", "\xDF\xE7\xFB\xEA"}, // Язык
    {"English", "\xC0\xED\xE3\xEB\xE8\xE9\xF1\xEA\xE8\xE9"}, // Английский
    {"Russian", "\xD0\xF3\xF1\xF1\xEA\xE8\xE9"}, // Русский
    {"About...", "\xCE \xEF\xF0\xEE\xE3\xF0\xE0\xEC\xEC\xE5..."}, // О программе...
    {"Load", "\xC7\xE0\xE3\xF0\xF3\xE7\xE8\xF2\xFC"}, // Загрузить
    {"Save", "\xD1\xEE\xF5\xF0\xE0\xED\xE8\xF2\xFC"}, // Сохранить
    {"Camera", "\xCA\xE0\xEC\xE5\xF0\xE0"}, // Камера
    {"Selected language will be applied after restart", "\xC2\xFB\xE1\xF0\xE0\xED\xED\xFB\xE9 \xFF\xE7\xFB\xEA \xE1\xF3\xE4\xE5\xF2 \xEF\xF0\xE8\xEC\xE5\xED\xE5\xED \xEF\xEE\xF1\xEB\xE5 \xEF\xE5\xF0\xE5\xE7\xE0\xEF\xF3\xF1\xEA\xE0"}, // Выбранный язык будет применен после перезапуска
    {"Gain", "\xD3\xF1\xE8\xEB\xE5\xED\xE8\xE5"}, // Усиление
};

} // namespace

OTranslator& OTranslator::GetInstance()
{
    static OTranslator instance;
    return instance;
}

OTranslator::OTranslator() : m_language(0), m_savedLanguage(0)
{
    FillTables();
}

void OTranslator::FillTables()
{
    for (const char* key : kEnglishKeys)
        m_tables[0][key] = key;
    // The trailing blank keeps "Preset  1" apart from its number in the preset list.
    m_tables[0]["Preset"] = "Preset ";
    for (const Row& row : kRussianRows)
        m_tables[1][row.key] = row.value;
}

const char* OTranslator::Translate(const char* text)
{
    std::string& value = m_tables[m_language == 1 ? 1 : 0][text];
    if (value.empty())
        return text;
    return value.c_str();
}
