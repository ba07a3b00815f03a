// Whether the engine's JSON reader read a text as the JSON library reads it: the same kinds, the
// same numbers bit for bit (also as the codecs convert them), the same strings and members in
// the same order. For the reader's tests and its fuzz target.
#pragma once

#include <cstring>
#include <string>
#include <nlohmann/json.hpp>

#include "host/json.h"

namespace testkit {

// "" when they are the same, else where they first differ ("/a/2: kind").
inline std::string jsonDifference(const host::JsonValue& ours, const nlohmann::json& theirs, const std::string& at = "") {
    using K = host::JsonValue::Kind;
    auto sameBits = [](auto a, auto b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    auto kindMatches = [&] {
        switch (ours.kind()) {
        case K::Null: return theirs.is_null();
        case K::Bool: return theirs.is_boolean();
        case K::Integer: return theirs.is_number_integer() && !theirs.is_number_unsigned();
        case K::Unsigned: return theirs.is_number_unsigned();
        case K::Float: return theirs.is_number_float();
        case K::String: return theirs.is_string();
        case K::List: return theirs.is_array();
        case K::Object: return theirs.is_object();
        }
        return false;
    };
    if (!kindMatches()) return at + ": kind " + ours.typeName() + " against " + theirs.type_name();
    if (std::string(ours.typeName()) != theirs.type_name()) return at + ": type name";
    switch (ours.kind()) {
    case K::Null: return "";
    case K::Bool: return ours.asBool() == theirs.get<bool>() ? "" : at + ": value";
    case K::Integer:
    case K::Unsigned:
        if (ours.asInteger() != theirs.get<long long>()) return at + ": integer";
        [[fallthrough]];
    case K::Float:
        if (!sameBits(ours.asDouble(), theirs.get<double>())) return at + ": double";
        if (!sameBits(ours.asFloat(), theirs.get<float>())) return at + ": float";
        return "";
    case K::String: return ours.asString() == theirs.get<std::string>() ? "" : at + ": string";
    case K::List: {
        if (ours.size() != theirs.size()) return at + ": list size";
        for (std::size_t i = 0; i < ours.size(); ++i)
            if (auto d = jsonDifference(ours[i], theirs[i], at + "/" + std::to_string(i)); !d.empty()) return d;
        return "";
    }
    case K::Object: {
        if (ours.size() != theirs.size()) return at + ": object size";
        auto member = ours.members().begin();
        for (auto& [key, value] : theirs.items()) {
            if (member->key != key) return at + ": key " + key;
            if (ours.find(key) != &member->value) return at + ": found " + key;
            if (auto d = jsonDifference(member->value, value, at + "/" + key); !d.empty()) return d;
            ++member;
        }
        return "";
    }
    }
    return at + ": kind";
}

}  // namespace testkit
