#pragma once
// The audit log as a list: its columns, and its rows by date range, user,
// action and a text searched in what they touched.
#include "core/ListModel.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace merxa {

class Database;

namespace auditlog {

// 日期, 时间, 用户, 操作, 内容.
QVector<ListColumn> columns();

struct Filter {
    QDate from, to;  // inclusive; an invalid date leaves that end open
    QString user;    // empty: every user
    QString action;  // empty: every action
    QString text;    // searched in 内容; empty: no search
};

// The rows meeting the filter in the order they were added, read in pages.
ListModel::Fetcher rows(const Database& db, const Filter& filter);
// The users the log names, sorted, for the user choice.
QStringList users(const Database& db);

} // namespace auditlog
} // namespace merxa
