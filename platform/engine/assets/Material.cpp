// Materials made in code.
#include "platform/engine/assets/Material.h"

namespace Engine {

// Makes a material from a shader name, copies its four property maps into a new one, and empties
// them when its content is released.
Material::Material(std::string name, std::string shaderName)
    : Asset(std::move(name), AssetType::Material), m_shaderName(std::move(shaderName))
{
}

std::shared_ptr<Material> Material::CopyOf(const Material& source, std::string name)
{
    auto copy = std::make_shared<Material>(std::move(name), source.m_shaderName);
    copy->m_floats = source.m_floats;
    copy->m_vectors = source.m_vectors;
    copy->m_colors = source.m_colors;
    // Only the pointers are copied, so both materials share the same Texture2D objects.
    copy->m_textures = source.m_textures;
    return copy;
}

void Material::ReleaseContent()
{
    m_floats.clear();
    m_vectors.clear();
    m_colors.clear();
    m_textures.clear();
}

}  // namespace Engine
