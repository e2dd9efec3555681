#pragma once
// One picture from a full address, outside the image cache: portraits on other hosts and
// pictures a reply names in full. The request goes through the HTTP client, so only its
// allowed origins are reached (a plain GET, no headers: the login token never travels with
// it), and the answer is decoded here.
//
//   PictureLoader portrait;
//   portrait.load(http, address, [](const BitmapDataPtr& picture) { ... });
//
// A loader holds at most one load: a new load, unload() or the loader's end drops the one
// in flight, whose callbacks then never run. So a holder that moves on to other content
// never receives the old picture.
#include <functional>
#include <string>

#include "platform/display/bitmap_data.hpp"
#include "platform/net/http.hpp"

namespace qf {

class PictureLoader {
 public:
  using Loaded = std::function<void(const BitmapDataPtr& picture)>;
  // An answer that is not a 2xx, an undecodable body, a transport or security failure.
  using Failed = std::function<void(const std::string& why)>;

  PictureLoader() = default;
  ~PictureLoader();
  PictureLoader(const PictureLoader&) = delete;
  PictureLoader& operator=(const PictureLoader&) = delete;

  // Drops the current load and picture, then asks for `url`. An empty address or one off the
  // client's allowed origins sends nothing, runs no callback and returns false.
  bool load(net::HttpClient& http, const std::string& url, Loaded onLoaded, Failed onFailed = {});
  // Drops a load in flight and forgets the picture.
  void unload();

  bool loading() const { return transfer_.active(); }
  // The last picture that arrived for the current address, or none.
  const BitmapDataPtr& picture() const { return picture_; }
  // The address of the current load, empty after unload().
  const std::string& url() const { return url_; }

 private:
  net::TransferHandle transfer_;
  BitmapDataPtr picture_;
  std::string url_;
};

}  // namespace qf
