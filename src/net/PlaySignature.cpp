/*
 * Hashes the formatted time text together with the signing constant; addTo then puts both into the
 * query, st first.
 */
#include "PlaySignature.h"

#include "CommonMethod.h"
#include "ServiceConstants.h"

PlaySignature PlaySignature::at(const QDateTime &now)
{
    PlaySignature signature;
    signature.time = CommonMethod::getCurrentSystemDataTime(now);
    signature.stKey = CommonMethod::md5Encrypt(signature.time + QString(ServiceConstants::playSigningConstant));
    return signature;
}

void PlaySignature::addTo(RequestQuery &query) const
{
    query.add(QStringLiteral("st"), time).add(QStringLiteral("stKey"), stKey);
}
