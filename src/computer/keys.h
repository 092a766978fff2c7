// A company's keys: its direction keys and its plunger, the same on every screen.
#pragma once

#include "controls/company_keys.h"

namespace zf::computer {

using zf::CompanyKeys;

inline const CompanyKeys& keysOf(int company) { return keysOfCompany(company); }

}  // namespace zf::computer
