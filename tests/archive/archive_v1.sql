-- An archive of the first layout (version 1), as an older program wrote it: stations and
-- sources as texts in every reception, no digests, spreads, passes or counts.
PRAGMA application_id = 1297241675;
PRAGMA user_version = 1;
CREATE TABLE frames(
  id INTEGER PRIMARY KEY,
  time_ms INTEGER NOT NULL,
  precise INTEGER NOT NULL,
  bytes BLOB NOT NULL);
CREATE INDEX frames_by_time ON frames(time_ms);
CREATE TABLE receptions(
  id INTEGER PRIMARY KEY,
  frame INTEGER NOT NULL,
  station TEXT NOT NULL,
  time_ms INTEGER NOT NULL,
  precise INTEGER NOT NULL,
  source TEXT NOT NULL,
  UNIQUE(frame, station, time_ms, precise, source));
CREATE TABLE imported_files(
  digest BLOB NOT NULL,
  size INTEGER NOT NULL,
  PRIMARY KEY(digest, size));
-- A beacon at 2026-03-14 10:21:07.100 heard by two stations, a telemetry frame two seconds
-- later, and a beacon half an hour later: two passes.
INSERT INTO frames VALUES
  (1, 1773483667100, 1, x'86A24040404060A2B072B4B400E103F03A454D6F6B0D'),
  (2, 1773483669000, 0, x'86A24040404060A2B072B4B400E103F0FFFFF00102'),
  (3, 1773485467000, 0, x'86A24040404060A2B072B4B400E103F03A454D6F6B0D');
INSERT INTO receptions VALUES
  (1, 1, 'DL1ABC', 1773483667100, 1, 'tcp://localhost:8001'),
  (2, 1, 'SatNOGS', 1773483668000, 0, '/home/user/export.csv'),
  (3, 2, 'SatNOGS', 1773483669000, 0, '/home/user/export.csv'),
  (4, 3, 'SatNOGS', 1773485467000, 0, '/home/user/export.csv');
INSERT INTO imported_files VALUES (x'00112233445566778899AABBCCDDEEFF00112233445566778899AABBCCDDEEFF', 123);
