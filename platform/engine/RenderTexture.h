// A texture a camera draws into. The stand-in holds no pixels: it keeps its size, depth
// buffer and sampling settings, and whether its storage is made. Storage is released only
// when asked (or when the texture itself goes), as on a device, so a count of the textures
// made and not yet released lets tests prove that owners give theirs back.
#pragma once

#include "platform/engine/assets/Texture2D.h"

#include <string>

namespace Engine {

class RenderTexture : public Texture2D {
public:
    // `depth` is the depth buffer's bit count (0, 16, 24 or more; the stand-in keeps it as given).
    RenderTexture(int width, int height, int depth, std::string name = "RenderTexture");
    ~RenderTexture() override;
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    int depth() const { return m_depth; }
    bool useMipMap() const { return m_useMipMap; }
    void SetUseMipMap(bool value) { m_useMipMap = value; }
    int anisoLevel() const { return m_anisoLevel; }
    void SetAnisoLevel(int value) { m_anisoLevel = value; }

    // Makes the storage; true when it is made (also when it already was).
    bool Create();
    bool IsCreated() const { return m_created; }
    // Gives the storage back; the texture can be created again.
    void Release();

    // Textures created and not yet released, on the main thread.
    static int CreatedCount();

private:
    int m_depth;
    bool m_useMipMap = false;
    int m_anisoLevel = 1;
    bool m_created = false;
};

}  // namespace Engine
