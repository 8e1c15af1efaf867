#pragma once
// Where zqy's automation objects are found on the session bus: the name
// the program owns, and each object's path, method interface and signal
// interface (resources/vmr.zqy.Quillzap.xml describes them).

struct ZQAutomationNames {
    static constexpr char kService[] = "vmr.zqy.Quillzap";

    static constexpr char kCommandPath[] = "/ZQCommand";
    static constexpr char kCommandInterface[] = "vmr.zqy.Quillzap.IZQCommand";
    static constexpr char kCommandEvents[] = "vmr.zqy.Quillzap._IZQCommandEvents";

    static constexpr char kListViewPath[] = "/ZQListView";
    static constexpr char kListViewInterface[] = "vmr.zqy.Quillzap.IZQListView";

    static constexpr char kListModelPath[] = "/ZQListModel";
    static constexpr char kListModelInterface[] = "vmr.zqy.Quillzap.IZQListModel";
    static constexpr char kListModelEvents[] = "vmr.zqy.Quillzap._IZQListModelEvents";

    static constexpr char kControlPath[] = "/ZQControl";
    static constexpr char kControlInterface[] = "vmr.zqy.Quillzap.IZQControl";
    static constexpr char kControlEvents[] = "vmr.zqy.Quillzap._IZQControlEvents";

    static constexpr char kDirectoryPath[] = "/ZQDirectory";
    static constexpr char kDirectoryInterface[] = "vmr.zqy.Quillzap.IZQDirectory";

    static constexpr char kTextViewerPath[] = "/ZQTextViewer";
    static constexpr char kTextViewerInterface[] = "vmr.zqy.Quillzap.IZQTextViewer";
    static constexpr char kTextViewerEvents[] = "vmr.zqy.Quillzap._IZQTextViewerEvents";
};
