#pragma once

#include <map>

namespace Tovu
{

// Name-keyed maker of one family of products (GUI elements, game objects, level workers,
// scene components, motion functions). Products are returned with a reference count of 0.
template <class T, class Key>
class Factory
{
public:
    using Creator = T* (*)();

    virtual ~Factory() = default;

    // Stores the creator under key; a later Add for the same key replaces it.
    void Add(const Key& key, Creator creator) { m_creators[key] = creator; }

    // A new product of the creator stored under key, or null when nothing is registered
    // (an empty entry is then kept, which a later Add fills).
    virtual T* Create(const Key& key)
    {
        Creator& creator = m_creators[key];
        return creator ? creator() : nullptr;
    }

    bool Has(const Key& key) const
    {
        auto it = m_creators.find(key);
        return it != m_creators.end() && it->second;
    }

    // Every key with a creator, in key order: lets tests check what a registrar entered.
    template <class Fn>
    void ForEachKey(Fn fn) const
    {
        for (const auto& [key, creator] : m_creators) {
            if (creator) {
                fn(key);
            }
        }
    }

private:
    std::map<Key, Creator> m_creators;
};

} // namespace Tovu
