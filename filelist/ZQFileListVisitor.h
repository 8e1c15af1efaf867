#pragma once
// A piece of work applied to one folder object on the user-interface
// thread (ZQFileList::Accept). Watch threads, icon readers and command
// threads never touch a live list: they post a visitor that carries copies
// of what it needs, and the user-interface thread applies it to the list
// it is addressed to, or drops it when that list has gone.

class ZQFileList;

class ZQFileListVisitor {
public:
    virtual ~ZQFileListVisitor() = default;
    /// Applies the work to `list`; the result is the visitor's own.
    virtual bool Visit(ZQFileList& list) = 0;
};
