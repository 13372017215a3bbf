// Render texture storage bookkeeping.
#include "platform/engine/RenderTexture.h"

namespace Engine {

namespace {

// Counts the textures whose storage is made, in step with each texture's own flag: Create and
// Release touch the count only when the flag changes, so repeated calls count once.
int g_created = 0;

}  // namespace

RenderTexture::RenderTexture(int width, int height, int depth, std::string name)
    : Texture2D(std::move(name), width, height), m_depth(depth)
{
}

RenderTexture::~RenderTexture() { Release(); }

bool RenderTexture::Create()
{
    if (!m_created) {
        m_created = true;
        ++g_created;
    }
    return true;
}

void RenderTexture::Release()
{
    if (!m_created) return;
    m_created = false;
    --g_created;
}

int RenderTexture::CreatedCount() { return g_created; }

}  // namespace Engine
