#include "support/TestSupport.h"

#include "store/Schema.h"

#include <stdexcept>

namespace merxa::test {

TempShop::TempShop()
    : m_db(std::make_unique<Database>())
{
    if (!m_dir.isValid())
        throw std::runtime_error("no temporary folder");
    reopen();
}

TempShop::TempShop(int schemaVersion)
    : TempShop()
{
    // Replace the new file's tables by those of the older version (a
    // full-text table takes its own tables with it, hence IF EXISTS).
    Transaction tx(*m_db);
    const QList<QVariantMap> objects = m_db->rows(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%'"));
    for (const QVariantMap& o : objects)
        m_db->exec(QStringLiteral("DROP TABLE IF EXISTS \"%1\"").arg(o.value(QStringLiteral("name")).toString()));
    Schema::createAt(*m_db, schemaVersion);
    tx.commit();
}

void TempShop::reopen()
{
    m_db->close();
    const auto st = m_db->open(m_dir.path());
    if (st != Database::OpenStatus::Opened && st != Database::OpenStatus::Created)
        throw std::runtime_error(m_db->openError().toStdString());
}

int count(Database& db, const QString& table)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
}

} // namespace merxa::test
