-- An archive of the second layout (version 2), as the program wrote it before frames were kept
-- in time order: frames by an id, a separate index of their times. A beacon at
-- 2026-03-14 10:21:07.100 heard by DL1ABC and SatNOGS, a telemetry frame two seconds later, the
-- beacon again half an hour later, and a telemetry frame of OK2XYZ at 10:20:00.250 imported last
-- (its id is the highest, its time the earliest). The digests are those of the key in meta.
PRAGMA page_size = 32768;
PRAGMA application_id = 1297241675;
PRAGMA user_version = 2;
CREATE TABLE meta(key TEXT PRIMARY KEY, value) WITHOUT ROWID;
INSERT INTO meta VALUES('digest_key_0',-3898581653793054408);
INSERT INTO meta VALUES('digest_key_1',-3389521183485651849);
INSERT INTO meta VALUES('frames',4);
INSERT INTO meta VALUES('max_spread_ms',900);
INSERT INTO meta VALUES('passes_dirty_from',NULL);
INSERT INTO meta VALUES('passes_dirty_to',NULL);
INSERT INTO meta VALUES('receptions',5);
CREATE TABLE stations(id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE);
INSERT INTO stations VALUES(1,'DL1ABC');
INSERT INTO stations VALUES(2,'SatNOGS');
INSERT INTO stations VALUES(3,'OK2XYZ');
CREATE TABLE sources(id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE);
INSERT INTO sources VALUES(1,'tcp://localhost:8001');
INSERT INTO sources VALUES(2,'/home/user/export.csv');
INSERT INTO sources VALUES(3,'friend.kss');
CREATE TABLE frames(
  id INTEGER PRIMARY KEY,
  time_ms INTEGER NOT NULL,
  precise INTEGER NOT NULL,
  early_ms INTEGER NOT NULL,
  late_ms INTEGER NOT NULL,
  digest INTEGER NOT NULL,
  kind INTEGER NOT NULL,
  bytes BLOB NOT NULL);
INSERT INTO frames VALUES(1,1773483667100,1,0,900,456175397,0,X'86a24040404060a2b072b4b400e103f03a454d6f6b0d');
INSERT INTO frames VALUES(2,1773483669000,0,0,0,1944358255,1,X'86a24040404060a2b072b4b400e103f0fffff00102');
INSERT INTO frames VALUES(3,1773485467000,0,0,0,456175397,0,X'86a24040404060a2b072b4b400e103f03a454d6f6b0d');
INSERT INTO frames VALUES(4,1773483600250,1,0,0,-1838438470,1,X'86a24040404060a2b072b4b400e103f0fffff00103');
CREATE TABLE wide_frames(
  frame INTEGER PRIMARY KEY,
  digest INTEGER NOT NULL,
  first_ms INTEGER NOT NULL,
  last_ms INTEGER NOT NULL);
CREATE TABLE receptions(
  frame INTEGER NOT NULL,
  station INTEGER NOT NULL,
  source INTEGER NOT NULL,
  time_ms INTEGER NOT NULL,
  precise INTEGER NOT NULL,
  PRIMARY KEY(frame, station, source, time_ms, precise)) WITHOUT ROWID;
INSERT INTO receptions VALUES(1,1,1,1773483667100,1);
INSERT INTO receptions VALUES(1,2,2,1773483668000,0);
INSERT INTO receptions VALUES(2,2,2,1773483669000,0);
INSERT INTO receptions VALUES(3,2,2,1773485467000,0);
INSERT INTO receptions VALUES(4,3,3,1773483600250,1);
CREATE TABLE passes(
  start_ms INTEGER PRIMARY KEY,
  end_ms INTEGER NOT NULL,
  frames INTEGER NOT NULL,
  records INTEGER NOT NULL,
  stations TEXT NOT NULL);
INSERT INTO passes VALUES(1773483600250,1773483669000,3,2,'1,2,3');
INSERT INTO passes VALUES(1773485467000,1773485467000,1,0,'2');
CREATE TABLE imported_files(
  digest BLOB NOT NULL,
  size INTEGER NOT NULL,
  path TEXT NOT NULL DEFAULT '',
  PRIMARY KEY(digest, size));
INSERT INTO imported_files VALUES(X'00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff',123,'/home/user/export.csv');
CREATE INDEX frames_by_time ON frames(time_ms);
CREATE INDEX frames_by_digest ON frames(time_ms >> 22, digest);
CREATE INDEX wide_frames_by_digest ON wide_frames(digest, first_ms);
