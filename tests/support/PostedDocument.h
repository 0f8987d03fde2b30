#pragma once
// A posted document for tests that read or delete stored documents: one
// line of goods A (see ShopData.h addGoods) at full price.
#include "members/MemberPoints.h"
#include "stockdocs/DocumentStore.h"
#include "stockdocs/LineModel.h"

namespace merxa::test {

// Posts a document of the kind with quantity q of goods A (a stocktake
// counts q against a book quantity of 10; a delivery is completed) and
// returns its number.
inline QString postDocument(Database& db, const QString& kindName, double q, const QString& card = {})
{
    DocumentStore store(db, *DocumentKinds::byName(kindName), &MemberPoints::postingStep());
    DocumentLineModel m(store.kind().lineShape);
    m.enter(m.lineFor(*goodsdata::find(db, QStringLiteral("A")), 1.0, 10));
    m.setQuantity(0, q);
    DocumentToSave doc;
    doc.number = store.nextNumber();
    doc.operatorName = QStringLiteral("老板");
    doc.lines = m.lines();
    doc.memberCard = card;
    if (store.kind().onlyCompletedPosts)
        doc.header.insert(QStringLiteral("流程"), QStringLiteral("交易完成"));
    store.post(doc);
    return doc.number;
}

} // namespace merxa::test
