/*
 * Passes finger taps and swipes on to the handlers subscribed to them. Both gestures share the
 * private Add, Remove and Raise, which are told which list to work on, and one id counter, so a
 * tap and a swipe never have the same id.
 */
#include "platform/engine/input/TouchGestures.h"

#include "platform/engine/Guarded.h"
#include "platform/engine/MainThread.h"

#include <algorithm>
#include <utility>

namespace Engine {

TouchGestures& TouchGestures::Instance()
{
    ++s_requests;
    // The initialiser runs once, so s_created stops at 1 while s_requests grows with each call.
    static TouchGestures* const instance = [] {
        ++s_created;
        static TouchGestures made;
        return &made;
    }();
    return *instance;
}

int TouchGestures::AddFingerTap(FingerHandler handler) { return Add(m_tap, std::move(handler)); }
void TouchGestures::RemoveFingerTap(int id) { Remove(m_tap, id); }
int TouchGestures::AddFingerSwipe(FingerHandler handler) { return Add(m_swipe, std::move(handler)); }
void TouchGestures::RemoveFingerSwipe(int id) { Remove(m_swipe, id); }

void TouchGestures::RaiseFingerTap(const Finger& finger) { Raise(m_tap, finger, "Finger tap"); }
void TouchGestures::RaiseFingerSwipe(const Finger& finger) { Raise(m_swipe, finger, "Finger swipe"); }

int TouchGestures::Add(std::vector<Subscriber>& list, FingerHandler handler)
{
    MainThread::Check("TouchGestures::Add");
    // An empty handler gets 0, which is no subscription's id, so removing it later does nothing.
    if (!handler) return 0;
    const int id = m_nextId++;
    list.push_back({id, std::move(handler)});
    return id;
}

void TouchGestures::Remove(std::vector<Subscriber>& list, int id)
{
    MainThread::Check("TouchGestures::Remove");
    std::erase_if(list, [id](const Subscriber& s) { return s.id == id; });
}

void TouchGestures::Raise(const std::vector<Subscriber>& list, const Finger& finger, const char* what)
{
    MainThread::Check("TouchGestures::Raise");
    // Handlers may change the live list, so the loop runs over a copy, which also keeps the
    // running handler alive if it removes itself. A handler added meanwhile waits for the next
    // raise.
    const std::vector<Subscriber> snapshot = list;
    for (const Subscriber& subscriber : snapshot) {
        const bool still = std::any_of(list.begin(), list.end(), [&](const Subscriber& s) { return s.id == subscriber.id; });
        if (still) InvokeGuarded(what, [&] { subscriber.handler(finger); });
    }
}

}  // namespace Engine
