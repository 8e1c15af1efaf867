/*
 * Tests Korvel's document and element handles: nodes are made, selected and deleted by slash paths
 * with attribute and position tests, children are appended, inserted, moved and removed, and names
 * and attributes are checked against XML name rules. Element is a handle that converts to false
 * when it reaches nothing and compares equal when two handles reach the same element. Each test
 * builds its own document through NewDocument. CreationCanBeRefused turns the global creation
 * switch on and back off before it ends, so later tests can still create documents.
 */
#include "korvel/Component.h"
#include "korvel/Document.h"
#include "korvel/Element.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using korvel::Document;
using korvel::Element;
using korvel::Path;
using korvel::Step;

namespace {

// Uses EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions returning
// void; a null document is reported and returned, and the caller's first use of it then fails.
std::unique_ptr<Document> NewDocument()
{
    std::unique_ptr<Document> document = Document::Create();
    EXPECT_NE(document, nullptr);
    return document;
}

/// The names of the element's children, each with its "no" when it has one.
std::vector<std::string> Children(const Element& element)
{
    // Walks FirstChild, then NextSibling, until the handle converts to false, so an element
    // without children gives an empty list; an item with no="1" reads back as "item1", one without
    // "no" as its bare name.
    std::vector<std::string> names;
    for (Element child = element.FirstChild(); child; child = child.NextSibling())
        names.push_back(child.GetName() + (child.HasAttribute("no") ? child.GetAttribute("no") : ""));
    return names;
}

}  // namespace

TEST(KorvelElementTest, MakeSelectAndDeleteNodes)
{
    auto document = NewDocument();
    EXPECT_FALSE(document->NodeExists("/jump"));

    // Every missing step is made, and each step's attribute tests become its attributes: the root
    // jump is created and the page carries no="2".
    const Element item = document->MakeNode("/jump/page[@no=\"2\"]/item[@key=\"C1\"]");
    ASSERT_TRUE(item);
    EXPECT_EQ(item.GetName(), "item");
    EXPECT_EQ(item.GetAttribute("key"), "C1");
    EXPECT_EQ(item.GetParent().GetAttribute("no"), "2");
    EXPECT_TRUE(document->NodeExists("/jump/page[@no=\"2\"]"));

    // Making it again finds it; a sibling is added beside it.
    EXPECT_EQ(document->MakeNode("/jump/page[@no=\"2\"]/item[@key=\"C1\"]"), item);
    document->MakeNode("/jump/page[@no=\"2\"]/item[@key=\"A\"]");
    // C1 was made first and A second, so the second item child is A.
    EXPECT_EQ(document->SelectNode("/jump/page[@no=\"2\"]").GetChildCount(), 2);
    EXPECT_EQ(document->SelectNode("/jump/page[@no=\"2\"]/item[2]").GetAttribute("key"), "A");
    // A position after an attribute test counts only the matches of that test: one item has key A,
    // so [1] finds it and [2] finds nothing.
    EXPECT_EQ(document->SelectNode("/jump/page[@no=\"2\"]/item[@key=\"A\"][1]").GetAttribute("key"), "A");
    EXPECT_FALSE(document->SelectNode("/jump/page[@no=\"2\"]/item[@key=\"A\"][2]"));
    EXPECT_FALSE(document->SelectNode("/jump/page[@no=\"3\"]"));

    // A position makes as many elements as it takes.
    EXPECT_TRUE(document->MakeNode("/jump/page[@no=\"2\"]/slot[3]"));
    // slot[3] needs three slot children, so three are appended after the two items, giving 2 + 3 =
    // 5.
    EXPECT_EQ(document->SelectNode("/jump/page[@no=\"2\"]").GetChildCount(), 5);

    EXPECT_TRUE(document->DeleteNode("/jump/page[@no=\"2\"]/item[@key=\"C1\"]"));
    EXPECT_FALSE(document->NodeExists("/jump/page[@no=\"2\"]/item[@key=\"C1\"]"));
    EXPECT_TRUE(document->DeleteNode("/jump/page[@no=\"9\"]")) << "nothing to delete is no failure";
    // Deleting the root leaves the document without a root element, so GetRootElement gives an
    // empty handle.
    EXPECT_TRUE(document->DeleteNode("/jump"));
    EXPECT_FALSE(document->GetRootElement());
}

TEST(KorvelElementTest, PathsThatCannotBeReadOrMadeFailWithoutHarm)
{
    auto document = NewDocument();
    ASSERT_TRUE(document->MakeNode("/jump"));

    // The value's closing quote and bracket are missing, so the path cannot be read, and the
    // failure leaves a text for GetLastErrorText.
    EXPECT_FALSE(document->MakeNode("/jump/page[@no=\"1"));
    EXPECT_FALSE(korvel::GetLastErrorText().empty());
    // Paths must start with '/', so a relative one selects nothing.
    EXPECT_FALSE(document->SelectNode("jump"));
    EXPECT_FALSE(document->NodeExists("/jump["));
    EXPECT_FALSE(document->DeleteNode("/jump/"));
    // A second root element would make the file no XML.
    EXPECT_FALSE(document->MakeNode("/history/page"));
    // Tests that contradict each other, and absurd positions, make nothing.
    EXPECT_FALSE(document->MakeNode("/jump/item[@a=\"1\"][@a=\"2\"]"));
    // Meeting this position would take a billion new siblings, so it is refused; the child count
    // afterwards shows that none of the refused paths left an element behind.
    EXPECT_FALSE(document->MakeNode("/jump/item[1000000000]"));
    EXPECT_EQ(document->GetRootElement().GetChildCount(), 0) << "nothing half-made stays";
    // Names the file could not carry.
    EXPECT_FALSE(document->MakeNode(Path(Step("jump")) / Step("a b")));
    EXPECT_FALSE(document->MakeNode(Path(Step("jump")) / Step("item").Attr("a=b", "1")));
    EXPECT_EQ(document->GetRootElement().GetChildCount(), 0);
}

TEST(KorvelElementTest, ChildOperations)
{
    auto document = NewDocument();
    Element page = document->MakeNode("/history/page[@no=\"1\"]");
    ASSERT_TRUE(page);

    // AppendChild takes either step text or a built Step; both add at the end, with the step's
    // attribute tests as attributes.
    const Element first = page.AppendChild("item[@no=\"1\"]");
    const Element second = page.AppendChild(Step("item").Attr("no", "2"));
    EXPECT_EQ(Children(page), (std::vector<std::string>{"item1", "item2"}));
    EXPECT_EQ(page.FirstChild(), first);
    EXPECT_EQ(page.LastChild(), second);
    // GetChild is zero-based and gives an empty handle outside 0 to count-1, negative indexes
    // included.
    EXPECT_EQ(page.GetChild(1), second);
    EXPECT_FALSE(page.GetChild(2));
    EXPECT_FALSE(page.GetChild(-1));
    EXPECT_FALSE(second.NextSibling());
    EXPECT_EQ(page.SelectChild("item[@no=\"2\"]"), second);
    EXPECT_FALSE(page.SelectChild("item[@no=\"3\"]"));
    // SelectChild takes a single step, so a path of two steps finds nothing.
    EXPECT_FALSE(page.SelectChild("item/x"));
    EXPECT_FALSE(page.AppendChild("item["));

    // A free element goes in front; no reference appends; a child moves.
    Element made = Document::CreateElement("entry");
    ASSERT_TRUE(made);
    made.SetName("item");
    made.SetAttribute("no", "0");
    // made belongs to no parent yet, so inserting it before first puts it at the front.
    EXPECT_TRUE(page.InsertBefore(made, first));
    EXPECT_EQ(Children(page), (std::vector<std::string>{"item0", "item1", "item2"}));
    // An empty reference appends, and an element already among the children is moved, not copied:
    // made goes from the front to the end.
    EXPECT_TRUE(page.InsertBefore(made, Element()));
    EXPECT_EQ(Children(page), (std::vector<std::string>{"item1", "item2", "item0"}));
    EXPECT_TRUE(page.InsertBefore(second, first));
    EXPECT_EQ(Children(page), (std::vector<std::string>{"item2", "item1", "item0"}));

    // Nothing may go into itself or before what is not a child.
    Element root = document->GetRootElement();
    // root is page's parent, so inserting it into page would put an element inside itself.
    EXPECT_FALSE(page.InsertBefore(root, first));
    EXPECT_FALSE(page.InsertBefore(page, Element()));
    // root is no child of page, so it cannot serve as the reference.
    EXPECT_FALSE(page.InsertBefore(made, root));

    EXPECT_TRUE(page.RemoveChild(first));
    // first has already been removed, so a second removal fails.
    EXPECT_FALSE(page.RemoveChild(first));
    EXPECT_FALSE(page.RemoveChild(root));
    EXPECT_EQ(Children(page), (std::vector<std::string>{"item2", "item0"}));
}

TEST(KorvelElementTest, AttributesAndNames)
{
    Element element = Document::CreateElement("item");
    // A missing attribute reads as an empty string, so HasAttribute is needed to tell it from an
    // empty value.
    EXPECT_EQ(element.GetAttribute("cmd"), "");
    EXPECT_FALSE(element.HasAttribute("cmd"));
    EXPECT_TRUE(element.SetAttribute("cmd", "a"));
    // Setting an existing attribute replaces its value.
    EXPECT_TRUE(element.SetAttribute("cmd", "b"));
    EXPECT_EQ(element.GetAttribute("cmd"), "b");
    EXPECT_FALSE(element.SetAttribute("bad name", "x"));
    // A refused rename leaves the old name in place.
    EXPECT_FALSE(element.SetName("bad name"));
    EXPECT_EQ(element.GetName(), "item");
    EXPECT_FALSE(Document::CreateElement("<x>"));

    // A default-made Element reaches nothing: reads give empty values and writes fail.
    const Element none;
    EXPECT_FALSE(none);
    EXPECT_EQ(none.GetName(), "");
    EXPECT_EQ(none.GetChildCount(), 0);
    EXPECT_FALSE(none.FirstChild());
    EXPECT_FALSE(Element(none).SetAttribute("a", "b"));
}

TEST(KorvelElementTest, HandlesOutliveTheirNodeAndDocument)
{
    auto document = NewDocument();
    Element page = document->MakeNode("/history/page[@no=\"1\"]");
    Element item = page.AppendChild("item[@cmd=\"ls\"]");
    Element inner = item.AppendChild("arg");

    // Deleting the page detaches it with its whole subtree, while the handles keep those elements
    // reachable.
    ASSERT_TRUE(document->DeleteNode("/history/page[@no=\"1\"]"));
    // The handles still reach their detached elements.
    EXPECT_EQ(item.GetAttribute("cmd"), "ls");
    EXPECT_EQ(inner.GetParent(), item);
    // The detached page is a top element of its own, with no parent and no siblings.
    EXPECT_FALSE(page.GetParent());
    EXPECT_FALSE(page.NextSibling());
    EXPECT_TRUE(item.SetAttribute("cmd", "pwd"));

    // Once the document is gone, the detached elements are still reached through their handles,
    // and item's change shows through page.
    document.reset();
    EXPECT_EQ(page.FirstChild().GetAttribute("cmd"), "pwd");
    // Removing item from page cuts only that link; inner stays under item.
    EXPECT_TRUE(page.RemoveChild(item));
    EXPECT_FALSE(item.GetParent());
    EXPECT_EQ(inner.GetParent(), item);
}

TEST(KorvelElementTest, CreationCanBeRefused)
{
    // The switch is global: Create returns null until it is turned off, which must happen before
    // the test ends or later tests could not create documents.
    korvel::SetCreationRefused(true);
    EXPECT_FALSE(korvel::CanCreateDocument());
    EXPECT_EQ(Document::Create(), nullptr);
    korvel::SetCreationRefused(false);
    EXPECT_NE(Document::Create(), nullptr);
    EXPECT_NE(korvel::GetInformation().find("korvel"), std::string::npos);
}
