#pragma once
// The Chinese texts of the program's tables are UTF-8 literals; s("零售")
// makes one a QString.
#include <QString>

namespace merxa {

inline QString s(const char* text)
{
    return QString::fromUtf8(text);
}

} // namespace merxa
