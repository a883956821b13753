// What the run on every CPU must give under a limit, against the run held
// to one CPU under the same limit: the report made in pieces never gives up
// earlier than the one-thread reading.
#pragma once

#include "Futtatas.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

// Where one CPU completed the report jelentes under the limit korlat: f,
// every CPU, completed it too, byte for byte, with no signal.
inline void MindKeszAholEgy(const Futas &f, const std::string &jelentes,
                            std::size_t korlat) {
  EXPECT_EQ(f.jelzes, 0) << "limit " << korlat;
  EXPECT_EQ(f.statusz, 0) << "limit " << korlat << ": " << f.hibauzenet;
  EXPECT_TRUE(f.kimenet == jelentes)
      << "limit " << korlat << ": " << f.kimenet.size() << " bytes written, "
      << jelentes.size() << " by one CPU";
}

// Where one CPU stopped under korlat having written egy's start of the
// report jelentes: f, every CPU, wrote a start of it at least as long, with
// no signal, and completed or stopped with "Nincs eleg memoria".
inline void MindLegalabbAnnyit(const Futas &f, const Futas &egy,
                               const std::string &jelentes,
                               std::size_t korlat) {
  EXPECT_EQ(f.jelzes, 0) << "limit " << korlat;
  EXPECT_TRUE(f.statusz == 0 ||
              (f.statusz == 1 && f.hibauzenet == "Nincs eleg memoria\n"))
      << "limit " << korlat << ": " << f.statusz << " " << f.hibauzenet;
  EXPECT_TRUE(jelentes.compare(0, f.kimenet.size(), f.kimenet) == 0 &&
              f.kimenet.size() >= egy.kimenet.size())
      << "limit " << korlat << ": " << f.kimenet.size() << " bytes written, "
      << egy.kimenet.size() << " by one CPU";
}
