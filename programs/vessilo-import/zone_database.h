#pragma once
// Zones with daylight saving from the system's time-zone database.

#include <string>

#include "core/open_data/open_data_model.h"
#include "core/open_data/time_zone.h"

namespace vessilo::batch {

// "" when `name` is an IANA zone the database holds (a compiled zone file) or "local",
// else why not. "./", "//" and "/./" in a name are taken as "/".
std::string CheckZoneName(const std::string& name);

// The name to record for a zone: "local" becomes this system's zone name where it can be
// found (TZ, or the link /etc/localtime), else stays "local". A name is recorded in its
// plain form (Europe/Berlin for Europe//Berlin).
std::string RecordedZoneName(const std::string& name);

// Fills the UTC times of the document for the named zone ("local": this system's zone).
// The process's own zone is restored afterwards, so the host import file's local moments
// are not affected.
void PlaceInNamedZone(const std::string& name, open_data::Document& document);

}  // namespace vessilo::batch
