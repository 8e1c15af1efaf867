#pragma once
// A piece of work for the folder factory, applied on the user-interface
// thread (PostFolderFactoryVisitor). Background threads never call the
// factory: they post a visitor that carries copies of what it needs and
// names tabs and lists by their identities, so that work addressed to a
// tab or list that has gone meanwhile is dropped.

class ZQFolderFactory;

class ZQFolderFactoryVisitor {
public:
    virtual ~ZQFolderFactoryVisitor() = default;
    /// Applies the work; the result is the visitor's own.
    virtual bool Visit(ZQFolderFactory& factory) = 0;
};
