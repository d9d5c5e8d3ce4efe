-- The database objects the Oracle interface layer uses, for its PostgreSQL back end: the
-- readings table and the device-data package's three procedures as functions of the schema
-- qa_device_pub. Each function returns its output parameters as one row (message count,
-- message text, status: 'S' for success). Run once per database; running it again keeps the
-- data.
CREATE TABLE IF NOT EXISTS MTH_TAG_READINGS_RAW (
  GROUP_ID BIGINT NOT NULL,
  READING_TIME TIMESTAMP(0) NOT NULL,
  TAG_CODE VARCHAR(2000) NOT NULL,
  TAG_DATA VARCHAR(4000),
  CREATION_DATE TIMESTAMP(0) NOT NULL,
  QUALITY_FLAG INTEGER
);

CREATE SCHEMA IF NOT EXISTS qa_device_pub;

CREATE TABLE IF NOT EXISTS qa_device_pub.device_info (
  user_name VARCHAR(256) NOT NULL,
  device_source VARCHAR(30) NOT NULL,
  tag_code VARCHAR(256) NOT NULL,
  description VARCHAR(2000),
  expiration BIGINT,
  PRIMARY KEY (user_name, device_source, tag_code)
);

CREATE TABLE IF NOT EXISTS qa_device_pub.device_data (
  user_name VARCHAR(256) NOT NULL,
  device_source VARCHAR(30) NOT NULL,
  tag_code VARCHAR(256) NOT NULL,
  tag_value VARCHAR(256),
  reading_time TIMESTAMP(0) NOT NULL,
  quality INTEGER,
  received TIMESTAMP(0) NOT NULL DEFAULT LOCALTIMESTAMP(0)
);

-- The standard arguments of the package's procedures come first (API version, message list
-- reset, validation level, user, device source) and the commit flag last.
CREATE OR REPLACE FUNCTION qa_device_pub.set_device_data_bulk(
    p_api_version NUMERIC, p_init_msg_list TEXT, p_validation_level INTEGER, p_user_name TEXT,
    p_device_source TEXT, p_tag_codes TEXT[], p_tag_values TEXT[], p_reading_times TIMESTAMP[],
    p_qualities INTEGER[], p_commit TEXT,
    OUT msg_count NUMERIC, OUT msg_data TEXT, OUT return_status TEXT)
LANGUAGE plpgsql AS $$
BEGIN
  IF coalesce(array_length(p_tag_codes, 1), 0) <> coalesce(array_length(p_tag_values, 1), 0)
     OR coalesce(array_length(p_tag_codes, 1), 0) <> coalesce(array_length(p_reading_times, 1), 0)
     OR coalesce(array_length(p_tag_codes, 1), 0) <> coalesce(array_length(p_qualities, 1), 0) THEN
    msg_count := 1; msg_data := 'The device data arrays differ in length.'; return_status := 'E';
    RETURN;
  END IF;
  INSERT INTO qa_device_pub.device_data (user_name, device_source, tag_code, tag_value, reading_time, quality)
    SELECT p_user_name, p_device_source, t.code, t.value, t.stamp, t.quality
      FROM unnest(p_tag_codes, p_tag_values, p_reading_times, p_qualities) AS t(code, value, stamp, quality);
  msg_count := 0; msg_data := NULL; return_status := 'S';
END;
$$;

CREATE OR REPLACE FUNCTION qa_device_pub.add_device_info_bulk(
    p_api_version NUMERIC, p_init_msg_list TEXT, p_validation_level INTEGER, p_user_name TEXT,
    p_device_source TEXT, p_tag_codes TEXT[], p_descriptions TEXT[], p_expirations INTEGER[], p_commit TEXT,
    OUT msg_count NUMERIC, OUT msg_data TEXT, OUT return_status TEXT)
LANGUAGE plpgsql AS $$
BEGIN
  FOR i IN 1 .. coalesce(array_length(p_tag_codes, 1), 0) LOOP
    IF EXISTS (SELECT 1 FROM qa_device_pub.device_info
                WHERE user_name = p_user_name AND device_source = p_device_source AND tag_code = p_tag_codes[i]) THEN
      msg_count := 1; msg_data := 'Device ' || p_tag_codes[i] || ' is already defined.'; return_status := 'E';
      RETURN;
    END IF;
    INSERT INTO qa_device_pub.device_info (user_name, device_source, tag_code, description, expiration)
      VALUES (p_user_name, p_device_source, p_tag_codes[i], p_descriptions[i], p_expirations[i]);
  END LOOP;
  msg_count := 0; msg_data := NULL; return_status := 'S';
END;
$$;

CREATE OR REPLACE FUNCTION qa_device_pub.delete_device_info_bulk(
    p_api_version NUMERIC, p_init_msg_list TEXT, p_validation_level INTEGER, p_user_name TEXT,
    p_device_source TEXT, p_tag_codes TEXT[], p_commit TEXT,
    OUT msg_count NUMERIC, OUT msg_data TEXT, OUT return_status TEXT)
LANGUAGE plpgsql AS $$
BEGIN
  FOR i IN 1 .. coalesce(array_length(p_tag_codes, 1), 0) LOOP
    DELETE FROM qa_device_pub.device_info
      WHERE user_name = p_user_name AND device_source = p_device_source AND tag_code = p_tag_codes[i];
    IF NOT FOUND THEN
      msg_count := 1; msg_data := 'Device ' || p_tag_codes[i] || ' is not defined.'; return_status := 'E';
      RETURN;
    END IF;
  END LOOP;
  msg_count := 0; msg_data := NULL; return_status := 'S';
END;
$$;
