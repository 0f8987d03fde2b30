/*
 * Carries out one history browser's actions for the kind definition it holds. The search line
 * becomes a stored ListQuery, and header and line reads pass that query or the number on to the
 * history functions. A delete of a payment or receipt goes through the wired removeSettlement. Any
 * other delete goes through a DocumentStore built for the document kind, carrying the wired points
 * step and takeBackAlso.
 */
#include "stockdocs/HistoryBrowser.h"

#include "core/Prompt.h"
#include "stockdocs/DocumentStore.h"
#include "store/DocumentKinds.h"

namespace merxa {

HistoryBrowser::HistoryBrowser(Database& db, const history::HistoryKindDef& def)
    : m_db(db)
    , m_def(def)
{
}

void HistoryBrowser::setCondition(const QString& item, const QString& text, const QDate& from, const QDate& to)
{
    m_condition = history::searchCondition(m_def, item, text, from, to);
}

ListModel::Fetcher HistoryBrowser::headers() const
{
    return history::headerRows(m_db, m_def, m_condition);
}

QVector<ListRow> HistoryBrowser::lines(const QString& number) const
{
    return history::lineRows(m_db, m_def, number);
}

HistoryBrowser::Removal HistoryBrowser::remove(const QString& number, Prompt& prompt, const QString& user)
{
    // Yes, No or no row: afterwards the browser lists every document again.
    m_condition = {};
    if (number.isEmpty())
        return Removal::NothingChosen;
    if (!prompt.askYesNoDefaultNo(question()))
        return Removal::Declined;

    // Settlement kinds never reach DocumentStore; unless removeSettlement has been wired, the user
    // is told and nothing is deleted.
    if (m_def.entry == history::Entry::Settlement) {
        if (!removeSettlement) {
            prompt.message(QStringLiteral("%1的删除要同时退回它对各单据欠款的结算，这一步尚未接入，单据没有删除。")
                               .arg(m_def.kind + QStringLiteral("单")));
            return Removal::NotConnected;
        }
        return removeSettlement(number) ? Removal::Removed : Removal::Refused;
    }

    const DocumentKindDef* kind = DocumentKinds::byName(m_def.kind);
    // A new store is made for each delete. It gets the points step so that a member retail
    // document can be taken back, and takeBackAlso so that the sale's own rows go back in the same
    // transaction.
    DocumentStore store(m_db, *kind, memberPoints);
    store.takeBackAlso = takeBackAlso;
    switch (store.remove(number, user)) {
    case DocumentStore::RemoveResult::Removed:
        return Removal::Removed;
    case DocumentStore::RemoveResult::HasRepayments:
        prompt.message(repaymentsRefusal());
        return Removal::HasRepayments;
    case DocumentStore::RemoveResult::NotFound:
        // NotFound leaves the switch and falls through to the message below.
        break;
    }
    prompt.message(QStringLiteral("单据 %1 已不存在。").arg(number));
    return Removal::NotFound;
}

} // namespace merxa
