#include "archive/field_table.h"

QString fieldTitle(Field f)
{
    const char16_t* title = fieldInfo(f).title;
    return title ? QString::fromUtf16(title) : QString();
}

QString gridTitle(Field f)
{
    const char16_t* title = fieldInfo(f).gridTitle;
    return title ? QString::fromUtf16(title) : fieldTitle(f);
}
