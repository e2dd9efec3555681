#include "maproom3/bookmarks/BookmarksExpandableFrame.hpp"

#include "platform/clips/library_clip.hpp"
#include "platform/text/text_field.hpp"

namespace qf {

std::shared_ptr<BookmarksExpandableFrame> BookmarksExpandableFrame::Create(DisplayObjectPtr contents, const std::string&,
                                                                           int maxExpandedHeight, bool expandUp) {
  std::shared_ptr<BookmarksExpandableFrame> f(new BookmarksExpandableFrame());
  f->m_Contents = std::move(contents);
  f->m_MaxExpandedHeight = maxExpandedHeight;
  f->m_ExpandUp = expandUp;
  return f;
}
BookmarksExpandableFrame::~BookmarksExpandableFrame() = default;
void BookmarksExpandableFrame::Expand(bool) {}
void BookmarksExpandableFrame::Collapse(bool) {}
void BookmarksExpandableFrame::Toggle() {}
void BookmarksExpandableFrame::Clear() {}
DisplayObjectPtr BookmarksExpandableFrame::frameHeader() const { return nullptr; }
std::shared_ptr<clips::LibraryClip> BookmarksExpandableFrame::collapseExpandButton() const { return nullptr; }
std::shared_ptr<TextField> BookmarksExpandableFrame::headerText() const { return nullptr; }

}  // namespace qf
