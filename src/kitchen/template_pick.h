// Sources pick their template by an ID counted from 1. A wrong ID in the scene data is reported
// with the list's name, the ID and the list's length.
#pragma once

#include <string_view>
#include <vector>

#include "host/host.h"

const host::Object& templateNumbered(const std::vector<host::ObjectRef>& list, int id, std::string_view listName);
