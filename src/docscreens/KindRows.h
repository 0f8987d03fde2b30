#pragma once
// The row of a screen table (a list of rows, each serving some document
// kinds in `kinds`) that serves a kind, found by its id or its name.
#include "store/DocumentKinds.h"

#include <QList>
#include <QString>
#include <stdexcept>

namespace merxa {

// Throws std::out_of_range with `missing` when no row serves the kind.
template <class Row>
const Row& rowServing(const QList<Row>& rows, DocKind kind, const char* missing)
{
    for (const Row& r : rows)
        if (r.kinds.contains(kind))
            return r;
    throw std::out_of_range(missing);
}

template <class Row>
const Row& rowServing(const QList<Row>& rows, const QString& kindName, const char* missing)
{
    const DocumentKindDef* k = DocumentKinds::byName(kindName);
    if (!k)
        throw std::out_of_range("no such document kind");
    return rowServing(rows, k->id, missing);
}

} // namespace merxa
