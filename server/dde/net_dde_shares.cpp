#include "server/dde/net_dde_shares.h"

namespace nx::dde {

CString CNetDdeShares::ShareNameOf(const CString& topic) { return topic.Left(kMaxShareTopic) + u"$"; }

bool CNetDdeShares::Prepare(DWORD /*instanceId*/) { return false; }

bool CNetDdeShares::AddShare(const CString& /*application*/, const CString& /*topic*/) { return false; }

bool CNetDdeShares::DeleteShare(const CString& /*topic*/) { return true; }

}  // namespace nx::dde
