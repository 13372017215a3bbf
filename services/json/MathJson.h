// The JSON form of the engine's small vectors: an object of their components by name.
#pragma once

#include "platform/engine/Math.h"
#include "services/json/JsonFields.h"

template <>
struct Quillborne::Framework::Json::Describe<Engine::Vector2> {
    static constexpr auto JsonFields = Json::Fields(Json::Field("x", &Engine::Vector2::x), Json::Field("y", &Engine::Vector2::y));
};

template <>
struct Quillborne::Framework::Json::Describe<Engine::Vector3> {
    static constexpr auto JsonFields = Json::Fields(Json::Field("x", &Engine::Vector3::x), Json::Field("y", &Engine::Vector3::y),
                                                    Json::Field("z", &Engine::Vector3::z));
};
