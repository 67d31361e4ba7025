// Writes batches of line protocol to one database of an InfluxDB 1.x server: POST
// <url>/write?db=<database>&precision=ms. A database that does not exist is created
// (CREATE DATABASE) once, and the batch written again. Every attempt is one answer; waiting and
// trying again are the caller's (a push gives up after a while, a live push never does).
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "influx/influx_reply.h"
#include "influx/influx_target.h"
#include "net/http_poster.h"

namespace morvik {

class InfluxWriter {
 public:
  InfluxWriter(HttpPoster& http, InfluxTarget target) : http_(http), target_(std::move(target)) {}

  // One attempt at writing lines (complete lines, each ending in LF). The verdict's message says
  // for the user what went wrong, naming the server.
  ReplyVerdict Write(std::string_view lines);

  const InfluxTarget& Target() const { return target_; }
  bool CreatedDatabase() const { return created_; }

 private:
  HttpPoster& http_;
  InfluxTarget target_;
  bool created_ = false;
};

}  // namespace morvik
