#pragma once
// The mailbox's list of threads: six rows a page on a masked strip, the pages side by side,
// four sort headers, the page arrows, and the compose button. It asks for the thread list on
// opening and on every refresh, and merges each reply by thread id.
#include <memory>
#include <string>
#include <vector>

#include "mailbox/InboxMessage.hpp"
#include "mailbox/model/ThreadData.hpp"
#include "platform/clips/library_clip.hpp"
#include "platform/display/sprite.hpp"

namespace qf {

class Message;

class Inbox : public Sprite {
 public:
  static constexpr const char* kArt = "Inbox_CLIP";
  static constexpr int rowsPerPage = 6;
  static constexpr double kRowHeight = 50;
  static constexpr double kPageSeconds = 0.3;

  using Row = std::shared_ptr<InboxMessage>;

  Inbox();
  ~Inbox() override;

  // Every row in the current sort order; emptied when an inbox is set up.
  static std::vector<Row>& all();
  static void openThread(const ThreadData::Ptr& thread);
  static void pushNewMessage(const ThreadData::Ptr& thread);

  void Setup();
  void Tick();
  void displayArray(const std::vector<Row>& rows);
  void scrollToPage(unsigned page);
  // A mouse down on a sort header ("fromBtn", "subjectBtn", "dateBtn", "unreadBtn").
  void sortBy(const std::string& header);
  // Newest first, from page 0, whatever sort was chosen.
  void showByDate();
  // The compose button: a compose window with every contact to choose from.
  void compose();

  const std::vector<Row>& activeBox() const { return all(); }
  // The rows shown (the unflagged ones), in order.
  const std::vector<Row>& shownRows() const { return m_Shown; }
  // The first thread list has arrived.
  bool listed() const { return !m_FirstReply; }
  unsigned currentPage = 0, pageLimit = 0;
  std::string currentSort;  // the active sort's key, or none
  std::string currentSorter;  // its header
  bool reversed = false;
  std::shared_ptr<Sprite> strip;
  clips::LibraryClipPtr mc;
  std::shared_ptr<Message> composer;  // the last compose window made here

 private:
  void wire();
  void merge(const value::Json& reply);
  void watch(const ThreadData::Ptr& thread);
  void composed(const value::Json& reply, const std::string& subject, std::int64_t targetid);
  void page(int step);
  void sortAll();

  bool m_FirstReply = true;
  std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
  std::vector<Row> m_Shown;
};

}  // namespace qf
