// A material: the shader it draws with and its named properties. The stand-in draws nothing,
// so a material keeps what code sets on it (stencil values, tints, masks) for code to read back.
#pragma once

#include "platform/engine/Math.h"
#include "platform/engine/assets/Asset.h"
#include "platform/engine/assets/Texture2D.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {

// Each kind of property (float, vector, colour, texture) has its own names, as a shader's do;
// reading a name that was never set gives the kind's zero (no texture for a texture).
class Material : public Asset {
public:
    static constexpr AssetType AssetKind = AssetType::Material;

    Material(std::string name, std::string shaderName);
    // A copy with its own properties, so that one user's changes stay its own.
    static std::shared_ptr<Material> CopyOf(const Material& source, std::string name);

    const std::string& shaderName() const { return m_shaderName; }
    void SetShaderName(std::string shaderName) { m_shaderName = std::move(shaderName); }

    void SetFloat(std::string_view name, float value) { Set(m_floats, name, value); }
    float GetFloat(std::string_view name) const { return Get(m_floats, name); }
    bool HasFloat(std::string_view name) const { return m_floats.contains(name); }

    void SetVector(std::string_view name, const Vector4& value) { Set(m_vectors, name, value); }
    Vector4 GetVector(std::string_view name) const { return Get(m_vectors, name); }
    bool HasVector(std::string_view name) const { return m_vectors.contains(name); }

    void SetColor(std::string_view name, const Color& value) { Set(m_colors, name, value); }
    Color GetColor(std::string_view name) const { return Get(m_colors, name); }
    bool HasColor(std::string_view name) const { return m_colors.contains(name); }

    // The material holds its textures; a texture unloaded elsewhere reads as gone (IsAlive).
    void SetTexture(std::string_view name, std::shared_ptr<Texture2D> texture) { Set(m_textures, name, std::move(texture)); }
    std::shared_ptr<Texture2D> GetTexture(std::string_view name) const { return Get(m_textures, name); }
    bool HasTexture(std::string_view name) const { return m_textures.contains(name); }

private:
    template <typename V>
    using Properties = std::map<std::string, V, std::less<>>;

    template <typename V>
    static void Set(Properties<V>& properties, std::string_view name, V value)
    {
        properties.insert_or_assign(std::string(name), std::move(value));
    }
    template <typename V>
    static V Get(const Properties<V>& properties, std::string_view name)
    {
        auto it = properties.find(name);
        return it == properties.end() ? V{} : it->second;
    }

    void ReleaseContent() override;

    std::string m_shaderName;
    Properties<float> m_floats;
    Properties<Vector4> m_vectors;
    Properties<Color> m_colors;
    Properties<std::shared_ptr<Texture2D>> m_textures;
};

}  // namespace Engine
