/*
 * Converts points between world space and viewport fractions by scaling the camera's screen
 * coordinates with the screen size, leaving z unscaled.
 */
#pragma once
#include "platform/engine/Camera.h"
#include "platform/engine/Screen.h"
namespace Quillborne::Framework::UI::Temp {
inline Engine::Vector3 WorldToViewport(const Engine::Camera& c, const Engine::Vector3& p)
{
    Engine::Vector3 s = c.WorldToScreenPoint(p);
    /* On a 1920 by 1080 screen the pixel (480, 540) becomes (0.25, 0.5). */
    return {s.x / static_cast<float>(Engine::Screen::width()), s.y / static_cast<float>(Engine::Screen::height()), s.z};
}
inline Engine::Vector3 ViewportToWorld(const Engine::Camera& c, const Engine::Vector3& v)
{
    return c.ScreenToWorldPoint({v.x * static_cast<float>(Engine::Screen::width()), v.y * static_cast<float>(Engine::Screen::height()), v.z});
}
}
