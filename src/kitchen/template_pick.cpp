/*
 * Looks up a template by its ID and throws an error that names the list instead of handing out a
 * bad reference.
 */
#include "kitchen/template_pick.h"

#include <stdexcept>
#include <string>

const host::Object& templateNumbered(const std::vector<host::ObjectRef>& list, int id, std::string_view listName) {
    // Testing id < 1 first keeps negative numbers away from the unsigned cast.
    if (id < 1 || std::size_t(id) > list.size())
        throw std::out_of_range(std::string(listName) + " has no template for ID " + std::to_string(id) + " (" +
                                std::to_string(list.size()) + " entries, IDs count from 1)");
    const host::ObjectRef& entry = list[std::size_t(id - 1)];
    if (!entry)
        throw host::MissingReference(std::string(listName) + " entry " + std::to_string(id - 1) + " is not set");
    return *entry;
}
