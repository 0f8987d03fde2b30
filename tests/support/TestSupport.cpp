#include "support/TestSupport.h"

#include <stdexcept>

namespace merxa::test {

TempShop::TempShop()
    : m_db(std::make_unique<Database>())
{
    if (!m_dir.isValid())
        throw std::runtime_error("no temporary folder");
    reopen();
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
