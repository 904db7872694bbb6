#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "server/Api.h"

namespace wp::server {

// Reads a request body that must be one JSON object; gives the 400 otherwise.
std::optional<Response> ParseObject(const std::string& body, nlohmann::json& out);

// A whole decimal number from a query parameter, within [low, high], or none.
std::optional<long long> ParseCount(const std::string& text, long long low, long long high);

bool IsHexId(const std::string& s, std::size_t length);

// JSON text of an answer; text that is not UTF-8 is replaced, never thrown over.
std::string Dump(const nlohmann::json& j);

}  // namespace wp::server
