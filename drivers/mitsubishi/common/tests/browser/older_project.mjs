// The project file of an older release that the MELSEC drivers' browser tests open: one channel
// of the driver with one device of the model as that release named it.
//   channel, driver: the channel's name and its driver's name
//   link: the channel's Ethernet or Serial element
//   schema: the driver's schema (its prefix in the project)
//   device, model, id, idFormat: the device's name, model, ID and the ID's format
//   settings: the elements of the device's settings (none: no settings element)
export function olderProject({ channel, driver, link, schema, device, model, id, idFormat, settings = "" }) {
  const namespace = `xmlns:${schema}="http://nexhost.local/schemas/${schema}"`;
  const custom = settings ? `<nexhost:CustomDeviceProperties ${namespace}>${settings}</nexhost:CustomDeviceProperties>` : "";
  return `<?xml version="1.0" encoding="UTF-8"?>
<nexhost:Project xmlns:nexhost="http://nexhost.local/schemas/nexhost">
  <nexhost:Title>Older MELSEC project</nexhost:Title>
  <nexhost:ChannelList>
    <nexhost:Channel>
      <nexhost:Name>${channel}</nexhost:Name>
      <nexhost:Driver>${driver}</nexhost:Driver>
      ${link}
      <nexhost:DeviceList>
        <nexhost:Device>
          <nexhost:Name>${device}</nexhost:Name>
          <nexhost:Enabled>true</nexhost:Enabled>
          <nexhost:Simulated>false</nexhost:Simulated>
          <nexhost:ModelInfo ${namespace}><${schema}:Model>${model}</${schema}:Model></nexhost:ModelInfo>
          <nexhost:ID Format="${idFormat}">${id}</nexhost:ID>
          ${custom}
          <nexhost:TagList/>
        </nexhost:Device>
      </nexhost:DeviceList>
    </nexhost:Channel>
  </nexhost:ChannelList>
  <nexhost:PlugInList/>
</nexhost:Project>
`;
}
