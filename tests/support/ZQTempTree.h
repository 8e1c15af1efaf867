#pragma once
// A temporary folder on the host, filled from a list of relative paths
// (a trailing '/' makes a folder), deleted with everything in it when the
// object goes.

#include <initializer_list>
#include <string>
#include <vector>

class ZQTempTree {
public:
    /// `base` is the host folder to create it in (default: /tmp).
    explicit ZQTempTree(std::initializer_list<std::string> paths = {}, const std::string& base = "/tmp");
    ~ZQTempTree();
    ZQTempTree(const ZQTempTree&) = delete;
    ZQTempTree& operator=(const ZQTempTree&) = delete;

    /// The host path of the tree's root, without a trailing slash.
    const std::string& Root() const { return m_root; }
    /// The host path of a relative path inside the tree.
    std::string Host(const std::string& relative) const;
    /// Creates a file (with its parent folders) or, for a trailing '/', a folder.
    void Add(const std::string& relative, const std::string& contents = {});
    std::string Read(const std::string& relative) const;
    bool Exists(const std::string& relative) const;
    /// The names in the folder `relative`, sorted.
    std::vector<std::string> Names(const std::string& relative) const;

private:
    std::string m_root;
};
