#pragma once
// One document history browser as logic: its stored condition (kept while
// the program runs; a delete empties it), the header list under it, the
// lines of a document and the delete. A stored posted document is taken
// back when deleted (stock, member points) in one transaction; one that
// has received repayments is refused. A payment or receipt is deleted
// through removeSettlement, which takes its amounts off the documents it
// settled.
#include "stockdocs/HistoryKinds.h"

#include <functional>

namespace merxa {

class Database;
class PointsStep;
class Prompt;

class HistoryBrowser {
public:
    HistoryBrowser(Database& db, const history::HistoryKindDef& def);
    const history::HistoryKindDef& def() const { return m_def; }

    // The stored condition (sCon…): empty at start.
    const ListQuery& storedCondition() const { return m_condition; }
    // 查询: stores the condition of the search line.
    void setCondition(const QString& item, const QString& text, const QDate& from, const QDate& to);
    void clearCondition() { m_condition = {}; }

    // The header rows under the stored condition, read as the list scrolls.
    ListModel::Fetcher headers() const;
    // The lines of the document with this number.
    QVector<ListRow> lines(const QString& number) const;

    enum class Removal {
        Removed,
        Declined,       // the question was answered No
        NothingChosen,  // no header row selected
        HasRepayments,  // refused: the document has received repayments
        NotFound,       // nothing stored under the number any more
        Refused,        // the settlement removal refused and told the user why
        NotConnected,   // a settlement history without its removal
    };
    static QString question() { return QStringLiteral("确定要删除下列历史单据吗？"); }
    static QString repaymentsRefusal() { return QStringLiteral("该单据已有收款或付款记录，不能删除。"); }
    // 删除 of the header row with this number (empty: no row selected):
    // asks, then deletes and takes the document back. Whatever the outcome
    // the stored condition is emptied, so the refill lists every document
    // of the kind. A database failure throws DbError and changes nothing.
    // user: who deletes, for the audit log.
    Removal remove(const QString& number, Prompt& prompt, const QString& user = {});

    // Deletes a payment or receipt and takes its amounts off the documents
    // it settled, in one transaction; false when nothing was deleted (the
    // function has told the user why). Set by the wiring.
    std::function<bool(const QString& number)> removeSettlement;
    // The member points step a deleted retail document gives its points
    // back through (see DocumentStore). Set by the wiring.
    const PointsStep* memberPoints = nullptr;
    // A deleted document's own rows of its posting (a sale's payments and
    // stored value), taken back in the same transaction.
    std::function<void(Database& db, const QString& number)> takeBackAlso;

private:
    Database& m_db;
    const history::HistoryKindDef& m_def;
    ListQuery m_condition;
};

} // namespace merxa
