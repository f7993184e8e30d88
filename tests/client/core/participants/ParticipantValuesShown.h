// The participant dialog's boxes as it fills them from a loaded person,
// for tests that save a person as a user who changed nothing would.
#pragma once

#include "client/core/participants/ParticipantEditor.h"

namespace vktest {

inline CParticipantValues ParticipantValuesShown(const CParticipant& p) {
    CParticipantValues v;
    v.lastName = p.GetLastName();
    v.firstName = p.GetFirstName();
    v.mi = p.GetMI();
    v.eligible = p.GetQBActive();
    v.categoryID = p.GetCategoryID();
    v.gender = p.GetGender();
    v.email = p.GetEmail();
    v.address1 = p.GetAddressLine1();
    v.address2 = p.GetAddressLine2();
    v.city = p.GetCity();
    v.comments = p.GetComments();
    v.phone = v.phoneShown = CParticipantEditor::DisplayPhone(p.GetPhone());
    v.state = v.stateShown = p.GetState();
    v.zip = v.zipShown = p.GetZip();
    return v;
}

}  // namespace vktest
