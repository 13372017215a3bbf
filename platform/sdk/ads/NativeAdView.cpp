/*
 * Keeps the last rendered placement under a mutex, so that one thread may render or clean while
 * another reads a copy.
 */
#include "platform/sdk/ads/NativeAdView.h"

namespace Engine {

std::string NativeAdView::RenderedPlacement() const
{
    std::lock_guard lock(m_lock);
    return m_rendered;
}

void NativeAdView::Render(const std::string& placementId)
{
    std::lock_guard lock(m_lock);
    m_rendered = placementId;
}

void NativeAdView::Clean()
{
    std::lock_guard lock(m_lock);
    m_rendered.clear();
}

}  // namespace Engine
